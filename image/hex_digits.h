// Hex digits of the text dump formats: written upper-case as the formats define them, read in
// either case as other tools write them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rezed {

// Appends byte as two upper-case hex digits.
inline void append_hex_byte(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// Appends each byte as two digits; the sum of the bytes, which a record's checksum is made of.
inline unsigned append_hex_bytes(std::string& out, std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::uint8_t byte : bytes) {
        append_hex_byte(out, byte);
        sum += byte;
    }
    return sum;
}

// The value of each byte as a hex digit in either case, -1 for a byte that is none: a dump is
// read a character at a time, and one look-up is what each of them costs.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<std::int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::int8_t>(10 + i);
        values['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

// The value of hex digit c in either case, or -1 when c is none.
inline int hex_digit_value(char c) {
    return kHexDigitValues[static_cast<unsigned char>(c)];
}

} // namespace rezed
