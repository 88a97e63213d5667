#pragma once

#include "platform/console.h"

namespace rezed {

// Prints `question` on the console, flushes it so that it stands, and reads one key without
// waiting for Enter. Returns the key's first byte, or -1 at end of input or on a read error.
//
// From a terminal: typeahead is discarded before the key and after it; the whole key is taken,
// the rest of an escape sequence or of a UTF-8 character arriving within 100 ms (a lone ESC is
// a key of its own), so that nothing of it falls into the shell; the terminal echoes the key and
// its settings are restored afterwards, also when a signal ends the process while waiting.
// Ctrl-Z restores the terminal and stops the process; after it is continued the key is awaited
// again, the question shown again when the console is a terminal. From anything else one byte
// is read without echo.
int ask_one_key(Console& console, const char* question);

} // namespace rezed
