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

} // namespace

void print_output(std::string_view text) {
    if (isatty(STDOUT_FILENO) != 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    std::string shown(text);
    for (char& c : shown) {
        c = is_control(c) ? '?' : c;
    }
    std::fwrite(shown.data(), 1, shown.size(), stdout);
}

bool flush_output(std::string_view program) {
    // A failed write before the flush leaves the stream's error flag set; errno may be gone.
    errno = 0;
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (lost) {
        const int reason = errno != 0 ? errno : EIO;
        std::fprintf(stderr, "%.*s: cannot write standard output: %s\n",
                     static_cast<int>(program.size()), program.data(), std::strerror(reason));
    }
    return !lost;
}

} // namespace rezed
