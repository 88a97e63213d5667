// A console whose output is kept in memory, for the tests of what the run shows.
#pragma once

#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rezed::test {

// Output kept in memory, flushed or not.
class CapturedConsole {
  public:
    explicit CapturedConsole(bool is_terminal)
        : console{open_memstream(&data_, &size_), is_terminal} {}
    ~CapturedConsole() {
        std::fclose(console.stream);
        std::free(data_);
    }
    // What the stream has handed on so far, without flushing it.
    std::string flushed() const { return data_ == nullptr ? "" : std::string(data_, size_); }
    std::string text() {
        console_flush(console);
        return flushed();
    }

    Console console;

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace rezed::test
