#include "compiler/reporters.h"

#include <charconv>
#include <cstring>

namespace rezed {

namespace {

// The line number stands right-aligned in at least three columns after "Line".
constexpr int kLineNumberWidth = 3;

// "\nLine %3d: " and the rest, put together by hand and handed to the stream in one write: a
// file can report a diagnostic on every one of millions of lines, and printf's parsing of the
// format was most of the time of such a run.
void report(CompileState& state, const char* kind, const char* message) {
    char digits[24];
    const char* digits_end =
        std::to_chars(digits, digits + sizeof digits, state.line_number).ptr;
    const auto digit_count = static_cast<int>(digits_end - digits);

    char text[128];
    char* out = text;
    const auto append = [&out](const char* from, std::size_t count) {
        std::memcpy(out, from, count);
        out += count;
    };
    append("\nLine ", 6);
    for (int pad = digit_count; pad < kLineNumberWidth; ++pad) {
        *out++ = ' ';
    }
    append(digits, static_cast<std::size_t>(digit_count));
    append(": ", 2);
    append(kind, std::strlen(kind));
    std::fwrite(text, 1, static_cast<std::size_t>(out - text), state.diagnostics);
    std::fputs(message, state.diagnostics);
}

} // namespace

void line_error(CompileState& state, const char* message) {
    report(state, "", message);
    ++state.error_count;
}

void line_warning(CompileState& state, const char* message) {
    report(state, "warning: ", message);
    ++state.warning_count;
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

} // namespace rezed
