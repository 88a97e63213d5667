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
// digit_argument, which then also reports "parameter out of range" and gives
// nothing unless the value lies in low..high; the note says so, in note_format's words where
// one is given (printf's, with low and high).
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
    if (value < low || value > high) {
        range_error_at(state, cursor, low, high, note_format);
        return std::nullopt;
    }
    return value;
}

} // namespace rezed
