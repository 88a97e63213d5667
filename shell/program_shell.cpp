/*
 * Carries a program from its start to its exit status: the descriptors are settled before anything
 * is read or printed, the command line picks one branch, and the final flush can still overrule
 * the status that branch gave.
 */
#include "shell/program_shell.h"

#include "platform/standard_descriptors.h"
#include "shell/standard_output.h"
#include "shell/version_text.h"

#include <cstdio>

namespace rezed {

bool begin_program() {
    return open_closed_standard_descriptors();
}

std::string refusal_message(std::string_view program, std::string_view refusal) {
    const std::string name(program);
    return name + ": " + std::string(refusal) + "\nTry '" + name + " --help'.\n";
}

int refuse_command_line(const ShellProgram& program, std::string_view refusal) {
    std::fputs(refusal_message(program.name, refusal).c_str(), stderr);
    return kExitTrouble;
}

int run_program(const ShellProgram& program, int argc, char** argv, ProgramRun run) {
    // Ends without a message, as standard error itself may be what could not be opened.
    if (!begin_program()) {
        return kExitTrouble;
    }
    const ShellLine line = read_command_line(program.options, argc, argv);
    int status = kExitSound;
    switch (line.request) {
    case LineRequest::help:
        print_output(program.help_text());
        break;
    case LineRequest::version:
        print_output(version_text(program.name));
        break;
    case LineRequest::refused:
        // Skips the flush below: nothing has gone to standard output yet.
        return refuse_command_line(program, line.refusal);
    case LineRequest::run:
        status = run(line);
        break;
    }
    // Lost output outranks the run's own result: a finding (1) becomes 2.
    return flush_output(program.name) ? status : kExitTrouble;
}

} // namespace rezed
