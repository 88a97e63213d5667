// rezed-inspect's whole run: the command line as the program shell reads it, the image read back
// and checked, then its report, its recovered parameter file or its node programs.
#pragma once

namespace rezed {

// Runs rezed-inspect on argv and returns its exit status (shell/exit_status.h): 0 when the
// image is sound, 1 when a check failed, 2 for a bad command line or a file that cannot be read
// or written.
int run_inspect(int argc, char** argv);

} // namespace rezed
