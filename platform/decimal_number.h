// Decimal numbers in parameter text, read the way the node's tools always read
// them (the C runtime's conversion): shared by the command arguments and the
// SSID suffix of a call.
#pragma once

#include "platform/ascii.h"

#include <cstdint>

namespace rezed {

inline constexpr std::int64_t kNumberCeiling = std::int64_t{1} << 40;

// Nearly every number of a parameter file begins with its first digit, so that case is read
// here, where the handlers inline it; white space and a sign take the longer way.

// The value of a digit, or more than 9 for any other byte: one test where a digit is taken.
constexpr std::uint32_t digit_value(char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - std::uint32_t{'0'};
}
// The digits at pos, modulo 2^32; 0 when pos holds no digit.
constexpr std::uint32_t wrapped_digits(const char* pos) {
    std::uint32_t value = 0;
    for (std::uint32_t digit = digit_value(*pos); digit <= 9; digit = digit_value(*++pos)) {
        value = value * 10u + digit;
    }
    return value;
}
// The digits at pos with their true value, held at kNumberCeiling; 0 when pos holds no digit.
// pos moves behind them.
constexpr std::int64_t take_exact_digits(const char*& pos) {
    std::int64_t value = 0;
    for (std::uint32_t digit = digit_value(*pos); digit <= 9; digit = digit_value(*++pos)) {
        value = value * 10 + digit;
        if (value > kNumberCeiling) {
            value = kNumberCeiling;
        }
    }
    return value;
}
// take_exact_digits without moving pos.
constexpr std::int64_t exact_digits(const char* pos) {
    return take_exact_digits(pos);
}
// take_exact_digits of a text that begins with a digit, for numbers that mostly have one or two
// digits (channels, bits): the second is taken without a branch on whether it is there, since
// one and two digits follow each other in no order that a branch could learn. The byte behind a
// digit is read only where that digit is there, so never past the end of the text.
constexpr std::int64_t take_short_digits(const char*& pos) {
    const std::uint32_t first = digit_value(pos[0]);
    const std::uint32_t second = digit_value(pos[1]);
    const std::uint32_t has_second = second <= 9 ? 1 : 0;
    const char* const end = pos + 1 + has_second;
    if (is_digit(*end)) [[unlikely]] {
        return take_exact_digits(pos);
    }
    pos = end;
    return first * (1 + 9 * has_second) + second * has_second;
}
// read_number of a text that does not begin with a digit.
std::int32_t read_spaced_number(const char* pos);
// read_exact_number of a text that does not begin with a digit.
std::int64_t read_spaced_exact_number(const char* pos);

// The decimal number at pos, as the node's firmware took it: white space, an
// optional sign, digits, all modulo 2^32; 0 without digits.
inline std::int32_t read_number(const char* pos) {
    return is_digit(*pos) ? static_cast<std::int32_t>(wrapped_digits(pos))
                          : read_spaced_number(pos);
}
// The same number with its true value and sign; a number that 32 bits cannot
// hold comes back as a value beyond any range the handlers accept (its
// magnitude is held at kNumberCeiling), never wrapped into range.
inline std::int64_t read_exact_number(const char* pos) {
    return is_digit(*pos) ? exact_digits(pos) : read_spaced_exact_number(pos);
}

} // namespace rezed
