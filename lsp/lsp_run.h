// The run of rezed-lsp from its command line to its exit status.
#pragma once

namespace rezed::lsp {

// Reads the command line through the program shell, then serves one editor on standard input
// and output until exit; gives the exit status the protocol asks for.
int run_lsp(int argc, char** argv);

} // namespace rezed::lsp
