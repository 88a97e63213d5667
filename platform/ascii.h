// The character classes of parameter text and the one ASCII case fold. Parameter
// files, call signs and DOS names are ASCII: bytes from 0x80 up are no letter,
// digit or blank, and no fold changes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rezed {

// The character classes, one table over all 256 byte values: the tests run for every
// character of every line, so each is one look-up, defined here where every caller can
// inline it.
namespace char_class {
inline constexpr std::uint8_t blank = 1;    // TAB, LF, CR, space: blanks separate words
inline constexpr std::uint8_t word_end = 2; // a blank or the NUL that ends the line
inline constexpr std::uint8_t digit = 4;    // '0' to '9'
inline constexpr std::uint8_t letter = 8;   // 'A' to 'Z' and 'a' to 'z'

inline constexpr std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const char c : {'\t', '\n', '\r', ' '}) {
        classes[static_cast<unsigned char>(c)] = blank | word_end;
    }
    classes[0] = word_end;
    for (int c = '0'; c <= '9'; ++c) {
        classes[c] = digit;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[c] = letter;
        classes[c + 'a' - 'A'] = letter;
    }
    return classes;
}();

// Whether c belongs to any of the classes in the mask.
constexpr bool has(char c, std::uint8_t mask) {
    return (table[static_cast<unsigned char>(c)] & mask) != 0;
}
} // namespace char_class

// Blanks separate words on a parameter line: TAB, LF, CR and space.
constexpr bool is_blank(char c) {
    return char_class::has(c, char_class::blank);
}
// Decimal digit '0' to '9'.
constexpr bool is_digit(char c) {
    return char_class::has(c, char_class::digit);
}
// ASCII letter 'A' to 'Z' or 'a' to 'z'; bytes from 0x80 up are none.
constexpr bool is_letter(char c) {
    return char_class::has(c, char_class::letter);
}
// Upper-cases 'a' to 'z' and leaves every other byte alone.
constexpr char to_upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
// Lower-cases 'A' to 'Z' and leaves every other byte alone.
constexpr char to_lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
// text with 'a' to 'z' upper-cased, every other byte as it was.
inline std::string upper_cased_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = to_upper_ascii(c);
    }
    return out;
}

} // namespace rezed
