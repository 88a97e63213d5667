#include "shell/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace rezed {

namespace {

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t') || (byte >= 0x7F && byte < 0xA0);
}

// Why the first write to standard output failed, for the message at the end; 0 while none has.
int first_lost = 0;

bool write_out(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) {
        return true;
    }
    if (first_lost == 0) {
        first_lost = errno != 0 ? errno : EIO;
    }
    return false;
}

} // namespace

void print_output(std::string_view text) {
    if (isatty(STDOUT_FILENO) != 1) {
        write_out(text);
        return;
    }
    std::string shown(text);
    for (char& c : shown) {
        c = is_control(c) ? '?' : c;
    }
    write_out(shown);
}

bool print_raw_output(std::string_view bytes) {
    return write_out(bytes);
}

bool flush_output(std::string_view program) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flush_error = errno;
    // A write that failed before the flush leaves the stream's error flag set.
    const bool lost = !flushed || std::ferror(stdout) != 0;
    if (lost) {
        const int reason = first_lost != 0 ? first_lost : flush_error != 0 ? flush_error : EIO;
        std::fprintf(stderr, "%.*s: cannot write standard output: %s\n",
                     static_cast<int>(program.size()), program.data(), std::strerror(reason));
    }
    return !lost;
}

} // namespace rezed
