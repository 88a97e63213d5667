// The small routines with which the command handlers read their arguments out
// of one parameter line: a NUL-terminated byte string that may still end with
// its line feed. None of them keeps state or reads past the terminating NUL.
#pragma once

#include "platform/ascii.h"
#include "platform/decimal_number.h"

namespace rezed {

// Both run for every word of every line, so they are defined here, where every caller can
// inline them.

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

// 1 for a blank, else 0.
[[gnu::always_inline]] inline unsigned blank_bit(char c) {
    return char_class::table[static_cast<unsigned char>(c)] & char_class::blank;
}

// What skip_blanks does, for the places where an operator's gap of one, two or three blanks
// as good as random stands between two arguments: counted from the first three bytes at once,
// the gap costs no mispredicted jump, and the next argument waits for one look-up, not one for
// each blank. A byte is read only behind one that is not the NUL. Where the gap is nearly always
// one blank (the indent, a file written by a program) the loop of skip_blanks is faster.
[[gnu::always_inline]] inline void skip_short_blanks(const char*& cursor) {
    const char* const at = cursor;
    if (!is_blank(at[0])) {
        return;
    }
    if (at[1] == '\0') [[unlikely]] {
        cursor = at + 1;
        return;
    }
    // The class table's bits and-ed, not tested one by one: a test of each would be a jump.
    const unsigned second = blank_bit(at[1]);
    const unsigned third = second & blank_bit(at[2]);
    cursor = at + 1 + second + third;
    if (is_blank(*cursor)) [[unlikely]] {
        skip_blanks(cursor);
    }
}

// What skip_word does, the gap behind the word skipped by skip_short_blanks.
[[gnu::always_inline]] inline void skip_word_short_blanks(const char*& cursor) {
    while (!char_class::has(*cursor, char_class::word_end)) {
        ++cursor;
    }
    skip_short_blanks(cursor);
}

} // namespace rezed
