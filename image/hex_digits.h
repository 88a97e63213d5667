// Hex digits of the text dump formats: written upper-case as the formats define them, read in
// either case as other tools write them.
#pragma once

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

// The value of hex digit c in either case, or -1 when c is none.
inline int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace rezed
