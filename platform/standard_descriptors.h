// A program started with standard input, output or error closed (by cron, or by a daemon that
// closed them) would hand those numbers to the first files it opens: the console's messages
// would then be written into the EPROM image. Every program makes them safe first.
#pragma once

namespace rezed {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open, as long-standing Unix
// tools do; false when one of them could not be filled (the program must then end).
bool open_closed_standard_descriptors();

} // namespace rezed
