// One run of the compiler, from the command line to the exit status.
#pragma once

namespace rezed {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

// Runs the whole sequence on the command line and returns the exit status;
// every message has gone to standard error when it returns.
int run_rezed(int argc, char** argv);

} // namespace rezed
