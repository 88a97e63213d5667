#include "platform/decimal_number.h"

namespace rezed {

namespace {

// The number's own white space is wider than a line's blanks: VT and FF count
// here, while inside a line they are ordinary word characters.
bool is_number_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Position of the first digit, with the sign that stood before it.
const char* skip_to_digits(const char* pos, bool& negative) {
    while (is_number_space(*pos)) {
        ++pos;
    }
    negative = *pos == '-';
    if (*pos == '+' || *pos == '-') {
        ++pos;
    }
    return pos;
}

} // namespace

std::int32_t read_spaced_number(const char* pos) {
    bool negative = false;
    pos = skip_to_digits(pos, negative);
    const std::uint32_t value = wrapped_digits(pos);
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int64_t read_spaced_exact_number(const char* pos) {
    bool negative = false;
    pos = skip_to_digits(pos, negative);
    const std::int64_t value = exact_digits(pos);
    return negative ? -value : value;
}

} // namespace rezed
