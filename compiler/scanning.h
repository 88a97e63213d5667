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

} // namespace rezed
