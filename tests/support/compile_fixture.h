// A compiler over freshly initialised master images whose diagnostics are
// captured in memory, so that tests drive compile_line and compile_text
// without any file.
#pragma once

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "image/master_images.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace rezed::test {

class CompileFixture {
  public:
    explicit CompileFixture(const char* parameter_file_name = "QX1ABC.PAR")
        : images_(std::make_unique<MasterImages>()), stream_(open_memstream(&buffer_, &length_)),
          state_(*images_, init_master_images(*images_, parameter_file_name), stream_) {}
    ~CompileFixture() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    CompileFixture(const CompileFixture&) = delete;
    CompileFixture& operator=(const CompileFixture&) = delete;

    CompileState& state() { return state_; }
    MasterImages& images() { return *images_; }
    ConfigBlock block() const { return state_.current_block; }
    const std::uint8_t* block_bytes() const { return state_.current_block.bytes().data(); }

    // Compiles text as a whole parameter file, post-parse checks included.
    void compile(const std::string& text) { compile_text(state_, text); }
    // Compiles each line as it stands, without the loop and its checks.
    void line(const std::string& text) {
        ++state_.line_number;
        ++state_.physical_line;
        state_.piece_offset = 0;
        compile_line(state_, text.c_str());
    }
    // Everything reported so far, also what the compiler still holds.
    std::string diagnostics() {
        state_.diagnostics.flush();
        return handed_on();
    }
    // What the compiler has handed to the stream; what it still holds is left there.
    std::string handed_on() {
        std::fflush(stream_);
        return std::string(buffer_, length_);
    }

  private:
    std::unique_ptr<MasterImages> images_;
    char* buffer_ = nullptr;
    std::size_t length_ = 0;
    std::FILE* stream_;
    CompileState state_;
};

} // namespace rezed::test
