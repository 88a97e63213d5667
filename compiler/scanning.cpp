/*
 * Moves a caller's cursor in place past blanks and words.
 */
#include "compiler/scanning.h"

namespace rezed {

void skip_blanks(const char*& cursor) {
    while (is_blank(*cursor)) {
        ++cursor;
    }
}

void skip_word(const char*& cursor) {
    // Without the NUL test, a last word would run past the string.
    while (*cursor != '\0' && !is_blank(*cursor)) {
        ++cursor;
    }
    skip_blanks(cursor);
}

} // namespace rezed
