// The character classes of parameter text and the one ASCII case fold. Parameter
// files, call signs and DOS names are ASCII: bytes from 0x80 up are no letter,
// digit or blank, and no fold changes them.
#pragma once

#include <string>
#include <string_view>

namespace rezed {

// These run for every character of every line, so they are defined here, where every
// caller can inline them.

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
// text with 'a' to 'z' upper-cased, every other byte as it was.
inline std::string upper_cased_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = to_upper_ascii(c);
    }
    return out;
}

} // namespace rezed
