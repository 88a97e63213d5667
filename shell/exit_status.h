// The exit statuses of the programs that read images and networks back (rezed-inspect,
// rezed-net): one table, so that a script reads every one of them alike. rezed keeps its own 0
// and 1.
#pragma once

namespace rezed {

inline constexpr int kExitSound = 0;   // an image sound, images equal, no error in the network
inline constexpr int kExitFinding = 1; // a failed check, images that differ, an error found
inline constexpr int kExitTrouble = 2; // a bad command line, a file that cannot be read or written

} // namespace rezed
