#include "compiler/digit_argument.h"

#include "compiler/reporters.h"
#include "compiler/scanning.h"

namespace rezed {

// The true value, not the 32-bit wrapped one: a huge number must never wrap
// back into the range that the caller tests next.
std::optional<std::int64_t> digit_argument(CompileState& state, const char* cursor) {
    if (!is_digit(*cursor)) {
        syntax_error(state);
        return std::nullopt;
    }
    return read_exact_number(cursor);
}

std::optional<std::int64_t> digit_argument_in(CompileState& state, const char* cursor,
                                              std::int64_t low, std::int64_t high) {
    const std::optional<std::int64_t> value = digit_argument(state, cursor);
    if (value && (*value < low || *value > high)) {
        range_error(state);
        return std::nullopt;
    }
    return value;
}

} // namespace rezed
