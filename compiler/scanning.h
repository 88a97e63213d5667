// The small routines with which the command handlers read their arguments out
// of one parameter line: a NUL-terminated byte string that may still end with
// its line feed. None of them keeps state or reads past the terminating NUL.
#pragma once

#include <array>
#include <cstdint>

namespace rezed {

// The character classes of the parameter language, one table over all 256 byte values: the tests
// run for every character of every line, so each is one look-up, defined here where every
// caller can inline it.
namespace char_class {
inline constexpr std::uint8_t blank = 1;    // TAB, LF, CR, space: blanks separate words
inline constexpr std::uint8_t word_end = 2; // a blank or the NUL that ends the line
inline constexpr std::uint8_t digit = 4;    // '0' to '9'
inline constexpr std::uint8_t letter = 8;   // 'A' to 'Z' and 'a' to 'z'; no byte from 0x80 up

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

constexpr bool has(char c, std::uint8_t cls) {
    return (table[static_cast<unsigned char>(c)] & cls) != 0;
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

// Moves the cursor to the first character that is not a blank (the NUL included).
inline void skip_blanks(const char*& cursor) {
    while (is_blank(*cursor)) {
        ++cursor;
    }
}
// Moves the cursor past the word at it and the blanks behind it: onto the next
// argument, or onto the terminating NUL.
inline void skip_word(const char*& cursor) {
    while (!char_class::has(*cursor, char_class::word_end)) {
        ++cursor;
    }
    skip_blanks(cursor);
}

// The decimal number at pos, as the node's firmware took it: white space, an
// optional sign, digits, all modulo 2^32; 0 without digits.
std::int32_t read_number(const char* pos);
// The same number with its true value and sign; a number that 32 bits cannot
// hold comes back as a value beyond any range the handlers accept (its
// magnitude is held at kNumberCeiling), never wrapped into range.
std::int64_t read_exact_number(const char* pos);
inline constexpr std::int64_t kNumberCeiling = std::int64_t{1} << 40;

// The 16-bit value with its two bytes exchanged.
constexpr std::uint16_t swap16(std::uint16_t v) {
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

} // namespace rezed
