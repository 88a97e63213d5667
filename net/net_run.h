// rezed-net's whole run: the command line as the program shell reads it, every file read as a
// node, the checks across them, the findings, and the graph or the map when asked for.
#pragma once

namespace rezed {

// Runs rezed-net on argv and returns its exit status (shell/exit_status.h): 0 without errors,
// 1 with errors in the network, 2 for a bad command line or a file that cannot be read or
// written.
int run_net(int argc, char** argv);

} // namespace rezed
