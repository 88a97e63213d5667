// The small routines with which the command handlers read their arguments out
// of one parameter line: a NUL-terminated byte string that may still end with
// its line feed. None of them keeps state or reads past the terminating NUL.
#pragma once

#include "platform/ascii.h"
#include "platform/decimal_number.h"

namespace rezed {

// Moves the cursor to the first character that is not a blank (the NUL included).
void skip_blanks(const char*& cursor);
// Moves the cursor past the word at it and the blanks behind it: onto the next
// argument, or onto the terminating NUL.
void skip_word(const char*& cursor);

} // namespace rezed
