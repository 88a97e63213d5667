#include "driver/command_line.h"

#include "shell/command_line_reader.h"
#include "shell/program_shell.h"

namespace rezed {

namespace {

constexpr std::size_t kMaximumNames = 2;

enum OptionId : int { kYes, kQuiet, kDiagnostics };

constexpr ShellOption kOptions[] = {
    {.name = "yes", .letter = 'y', .id = kYes},
    {.name = "quiet", .letter = 'q', .id = kQuiet},
    {.name = "diagnostics", .takes_value = true, .id = kDiagnostics},
};

void refuse(CommandLine& line, const std::string& first_line) {
    line.request = Request::refused;
    line.refusal = refusal_message("rezed", first_line);
}

// Takes one option; false when the line is refused.
bool take_option(CommandLine& line, const GivenOption& option) {
    switch (option.id) {
    case kYes:
        line.replace_without_question = true;
        return true;
    case kQuiet:
        line.quiet = true;
        return true;
    default: // kDiagnostics
        if (option.value == "gnu" || option.value == "classic") {
            line.diagnostics =
                option.value == "gnu" ? DiagnosticForm::gnu : DiagnosticForm::classic;
            return true;
        }
        refuse(line, "unknown option '--diagnostics=" + option.value + "'");
        return false;
    }
}

} // namespace

const char* const kOptionHelpText =
    "\t-y, --yes          replace an existing binary file without asking\n"
    "\t-q, --quiet        no banner and no progress texts\n"
    "\t--diagnostics=gnu  diagnostics as FILE:LINE:COLUMN: error: TEXT\n"
    "\t--diagnostics=classic\n"
    "\t                   diagnostics as Line N: TEXT (the default)\n"
    "\t--                 end of options: a name may begin with '-'\n"
    "\t-h, --help         show this text\n"
    "\t--version          show the version and the node programs\n";

CommandLine parse_command_line(int argc, char** argv) {
    const ShellLine given = read_command_line(kOptions, argc, argv);
    CommandLine line;
    if (given.request == LineRequest::help || given.request == LineRequest::version) {
        line.request = given.request == LineRequest::help ? Request::help : Request::version;
        return line;
    }
    if (given.request == LineRequest::refused) {
        refuse(line, given.refusal);
        return line;
    }
    for (const GivenOption& option : given.options) {
        if (!take_option(line, option)) {
            return line;
        }
    }
    // "-" can only be the binary output (standard output); before "--" it is no parameter file.
    if (!given.names.empty() && given.names[0] == "-" && given.names_before_double_dash > 0) {
        refuse(line, "unknown option '-'");
    } else if (given.names.size() > kMaximumNames) {
        refuse(line, "too many arguments");
    } else {
        line.names = given.names;
    }
    return line;
}

} // namespace rezed
