// The numeric arguments that must begin with a digit, as most handlers take them.
#pragma once

#include "compiler/compile_state.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"

#include <cstdint>
#include <optional>

namespace rezed {

// Both are defined here, where the handlers inline them: an optional returned from another file
// is built in memory and read back at once, and every numeric argument waited for those stores.
// The true value is taken, not the 32-bit wrapped one: a huge number must never wrap back into
// the range that the caller tests next.

// The true value of the number at cursor when it begins with a digit (so it
// has no sign); otherwise reports "syntax error" and gives nothing.
inline std::optional<std::int64_t> digit_argument(CompileState& state, const char* cursor) {
    if (!is_digit(*cursor)) {
        syntax_error_at(state, cursor);
        return std::nullopt;
    }
    return exact_digits(cursor);
}
// Whether value lies in low..high; where not, reports "parameter out of range" at `at` with the
// note that says so, in note_format's words where one is given (printf's, with low and high).
inline bool argument_in_range(CompileState& state, const char* at, std::int64_t value,
                              std::int64_t low, std::int64_t high, const char* note_format) {
    if (value < low || value > high) {
        range_error_at(state, at, low, high, note_format);
        return false;
    }
    return true;
}
// digit_argument, which then also reports "parameter out of range" and gives nothing unless the
// value lies in low..high (the note as argument_in_range gives it).
inline std::optional<std::int64_t> digit_argument_in(CompileState& state, const char* cursor,
                                                     std::int64_t low, std::int64_t high,
                                                     const char* note_format = nullptr) {
    if (!is_digit(*cursor)) {
        syntax_error_at(state, cursor);
        return std::nullopt;
    }
    // Not built from digit_argument's optional: the copy of one optional into another cost
    // every argument a round trip through memory.
    const std::int64_t value = exact_digits(cursor);
    if (!argument_in_range(state, cursor, value, low, high, note_format)) {
        return std::nullopt;
    }
    return value;
}
// digit_argument_in which, where it gives a value, moves cursor behind the digits, for a caller
// that goes on from there. Known where the handler inlines this: a range of two-digit numbers is
// one of channels or bits, written with one digit or two, which are read without a branch on
// how many. Only here: a caller that passes over the digits again follows the branches of the
// digit loop, and would miss every one without them.
inline std::optional<std::int64_t> take_digit_argument_in(CompileState& state, const char*& cursor,
                                                          std::int64_t low, std::int64_t high,
                                                          const char* note_format = nullptr) {
    const char* const at = cursor;
    if (!is_digit(*at)) {
        syntax_error_at(state, at);
        return std::nullopt;
    }
    const std::int64_t value =
        high >= 10 && high < 100 ? take_short_digits(cursor) : take_exact_digits(cursor);
    if (!argument_in_range(state, at, value, low, high, note_format)) {
        cursor = at;
        return std::nullopt;
    }
    return value;
}

} // namespace rezed
