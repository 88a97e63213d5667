#pragma once

#include "platform/console.h"

namespace rezed {

// Flushes `echo_to` so the question stands, then reads one key without waiting for Enter. From a
// terminal the key is echoed there by the terminal itself and the terminal's settings are restored
// afterwards, also when a signal ends the process while waiting; from anything else one byte is
// read without echo. Returns the byte, or -1 at end of input or on a read error.
int read_key_with_echo(Console& echo_to);

} // namespace rezed
