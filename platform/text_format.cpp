/*
 * Formats in two passes, one to measure and one to print, so no fixed buffer limits the text.
 */
#include "platform/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace rezed {

namespace {

void append_formatted(std::string& out, const char* format, std::va_list args) {
    std::va_list again;
    // Measuring uses up args, so printing needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    // An encoding error (negative) or an empty result leaves out unchanged.
    if (length > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        // The closing NUL lands on the string's own: "ab" plus 3 characters puts it at index 5.
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, again);
    }
    va_end(again);
}

} // namespace

std::string format_text(const char* format, ...) {
    std::string text;
    std::va_list args;
    va_start(args, format);
    append_formatted(text, format, args);
    va_end(args);
    return text;
}

void append_format(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    append_formatted(out, format, args);
    va_end(args);
}

} // namespace rezed
