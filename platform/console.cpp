#include "platform/console.h"

#include "platform/cp437.h"
#include "platform/json_text.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <unistd.h>

namespace rezed {

namespace {

// Only the first call may set the buffer: setvbuf must come before any output on the stream.
void buffer_stderr() {
    static char buffer[kConsoleBufferSize];
    [[maybe_unused]] static const bool done =
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer) == 0;
}

void write_utf8(std::FILE* stream, char16_t code_point) {
    std::array<unsigned char, 3> bytes;
    std::size_t count;
    if (code_point < 0x800) {
        bytes = {static_cast<unsigned char>(0xC0 | (code_point >> 6)),
                 static_cast<unsigned char>(0x80 | (code_point & 0x3F)), 0};
        count = 2;
    } else {
        bytes = {static_cast<unsigned char>(0xE0 | (code_point >> 12)),
                 static_cast<unsigned char>(0x80 | ((code_point >> 6) & 0x3F)),
                 static_cast<unsigned char>(0x80 | (code_point & 0x3F))};
        count = 3;
    }
    std::fwrite(bytes.data(), 1, count, stream);
}

} // namespace

Console stderr_console() {
    buffer_stderr();
    return Console{stderr, isatty(STDERR_FILENO) == 1, true};
}

void console_printf(Console& c, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(c.stream, format, arguments);
    va_end(arguments);
}

void console_progress(Console& c, const char* format, ...) {
    if (!c.shows_progress) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(c.stream, format, arguments);
    va_end(arguments);
}

void console_failure(Console& c, std::string_view classic, std::string_view located,
                     std::string_view file) {
    switch (c.messages) {
    case MessageForm::classic:
        std::fwrite(classic.data(), 1, classic.size(), c.stream);
        return;
    case MessageForm::located:
        std::fprintf(c.stream, "\n%s: %.*s\n", c.program, static_cast<int>(located.size()),
                     located.data());
        return;
    case MessageForm::json:
        const std::string line = "{\"type\":\"failure\",\"text\":" + json_string(located) +
                                 (file.empty() ? "" : "," + json_file_members(file)) + "}\n";
        std::fwrite(line.data(), 1, line.size(), c.stream);
        return;
    }
}

std::string file_failure_text(std::string_view verb, std::string_view name, int error) {
    std::string text = std::string("cannot ") + std::string(verb) + " '" + std::string(name) + "'";
    if (error != 0) {
        text += std::string(": ") + std::strerror(error);
    }
    return text;
}

void console_write_cp437(Console& c, std::string_view bytes) {
    if (!c.is_terminal) {
        std::fwrite(bytes.data(), 1, bytes.size(), c.stream);
        return;
    }
    std::size_t plain_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            std::fwrite(bytes.data() + plain_start, 1, i - plain_start, c.stream);
            write_utf8(c.stream, cp437_upper_half[byte - 0x80]);
            plain_start = i + 1;
        }
    }
    std::fwrite(bytes.data() + plain_start, 1, bytes.size() - plain_start, c.stream);
}

void console_flush(Console& c) {
    std::fflush(c.stream);
}

} // namespace rezed
