// Turns a parameter file into the current configuration block and the
// channel mode table, one line at a time, reporting every fault it finds.
#pragma once

#include "compiler/compile_state.h"
#include "platform/dos_text_reader.h"

#include <string_view>

namespace rezed {

// Compiles one NUL-terminated line: finds its command word, selects a row of
// command_table and runs its handler.
void compile_line(CompileState& state, const char* line);
// Clears the counters, compiles every line up to END, closes the file, runs the
// post-parse checks and hands every diagnostic to the stream.
void compile_file(CompileState& state, DosTextReader& file);
// compile_file over text held in memory, read as the parameter file would be.
void compile_text(CompileState& state, std::string_view text);
// The checks on the finished block: END seen, master speed, a user port, a channel.
void run_post_parse_checks(CompileState& state);
// Prints the summary behind every diagnostic held; true when output may be written (no error
// counted).
bool print_summary(CompileState& state);

} // namespace rezed
