#include "compiler/reporters.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace rezed {

namespace {

// "PATH:N: kind: message", the form editors jump to; rare enough for printf.
void print_located(const CompileState& state, const char* kind, const char* message) {
    std::fprintf(state.diagnostics, "\n%s:%" PRId64 ": %s: %s", state.diagnostic_path,
                 state.line_number, kind, message);
}

// The line number stands right-aligned in at least three columns after "Line".
constexpr std::size_t kLineNumberWidth = 3;
constexpr char kHead[] = "\nLine ";
constexpr std::size_t kHeadLength = sizeof kHead - 1;
constexpr std::size_t kMaxDigits = 20; // 2^64 - 1

// "\nLine %3d: " and the message, put together by hand and handed to the stream in one write: a
// file can report a diagnostic on every one of millions of lines, and the parsing of a printf
// format and three stream calls were most of the time of such a run.
void report(CompileState& state, std::string_view kind, const char* message) {
    char text[128];
    char digits[kMaxDigits];
    char* first_digit = digits + kMaxDigits;
    // The line number counts from 1 and never goes below it.
    auto number = static_cast<std::uint64_t>(state.line_number);
    do {
        *--first_digit = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    const auto digit_count = static_cast<std::size_t>(digits + kMaxDigits - first_digit);

    char* out = text;
    std::memcpy(out, kHead, kHeadLength);
    out += kHeadLength;
    for (std::size_t pad = digit_count; pad < kLineNumberWidth; ++pad) {
        *out++ = ' ';
    }
    std::memcpy(out, first_digit, digit_count);
    out += digit_count;
    *out++ = ':';
    *out++ = ' ';
    std::memcpy(out, kind.data(), kind.size());
    out += kind.size();
    const auto head_length = static_cast<std::size_t>(out - text);
    const std::size_t message_length = std::strlen(message);
    if (message_length <= sizeof text - head_length) {
        std::memcpy(out, message, message_length);
        // The compiler runs on one thread: the stream's lock is not needed.
        fwrite_unlocked(text, 1, head_length + message_length, state.diagnostics);
    } else {
        std::fwrite(text, 1, head_length, state.diagnostics);
        std::fputs(message, state.diagnostics);
    }
}

} // namespace

void line_error(CompileState& state, const char* message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "error", message);
    } else {
        report(state, "", message);
    }
    ++state.error_count;
}

void line_warning(CompileState& state, const char* message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "warning", message);
    } else {
        report(state, "warning: ", message);
    }
    ++state.warning_count;
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

} // namespace rezed
