// The small routines with which the command handlers read their arguments out
// of one parameter line: a NUL-terminated byte string that may still end with
// its line feed. None of them keeps state or reads past the terminating NUL.
#pragma once

#include <cstdint>

namespace rezed {

// The character tests run for every character of every line, so they are defined here, where
// every caller can inline them.

// Blanks separate words on a parameter line: TAB, LF, CR and space.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Decimal digit '0' to '9'.
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII letter 'A' to 'Z' or 'a' to 'z'; bytes from 0x80 up are none.
inline bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Upper-cases 'a' to 'z' and leaves every other byte alone.
inline char to_upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
// Lower-cases 'A' to 'Z' and leaves every other byte alone.
inline char to_lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Moves the cursor to the first character that is not a blank (the NUL included).
void skip_blanks(const char*& cursor);
// Moves the cursor past the word at it and the blanks behind it: onto the next
// argument, or onto the terminating NUL.
void skip_word(const char*& cursor);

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
