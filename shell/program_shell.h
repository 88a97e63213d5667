// The frame every program runs in: its start, its command line read the one way, -h, --help
// and --version answered, a refused line worded alike, and standard output checked at the end.
// A program's main only hands its description and its run to run_program.
#pragma once

#include "shell/command_line_reader.h"
#include "shell/exit_status.h"

#include <span>
#include <string>
#include <string_view>

namespace rezed {

// What the shell needs to know of a program.
struct ShellProgram {
    const char* name;                     // "rezed-net": its messages and its --version
    std::span<const ShellOption> options; // besides -h, --help and --version
    std::string (*help_text)();           // what -h and --help print
};

// The program's own work on a line the shell accepted; returns the exit status.
using ProgramRun = int (*)(const ShellLine& line);

// What every program does before it looks at its command line: descriptors 0, 1 and 2 that
// were closed are opened on /dev/null, so that no file the program opens takes their place.
// False when that failed: the program must end at once.
bool begin_program();

// "PROGRAM: refusal\nTry 'PROGRAM --help'.\n": how every program refuses a command line.
std::string refusal_message(std::string_view program, std::string_view refusal);

// Prints refusal_message on standard error and returns kExitTrouble: for what a program finds
// wrong with its options and names once the shell has read them.
int refuse_command_line(const ShellProgram& program, std::string_view refusal);

// Runs program on argv: begin_program, the command line, help, version or refusal, else run;
// then standard output flushed and checked (kExitTrouble when it was lost).
int run_program(const ShellProgram& program, int argc, char** argv, ProgramRun run);

} // namespace rezed
