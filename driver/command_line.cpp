#include "driver/command_line.h"

#include "shell/command_line_reader.h"
#include "shell/program_shell.h"

#include <string_view>
#include <utility>

namespace rezed {

namespace {

constexpr std::size_t kMaximumNames = 2;

enum OptionId : int { kYes, kQuiet, kDiagnostics, kStrict };

constexpr ShellOption kOptions[] = {
    {.name = "yes", .letter = 'y', .id = kYes},
    {.name = "quiet", .letter = 'q', .id = kQuiet},
    {.name = "diagnostics", .takes_value = true, .id = kDiagnostics},
    {.name = "strict", .value_optional = true, .id = kStrict},
};

constexpr std::pair<std::string_view, DiagnosticForm> kForms[] = {
    {"classic", DiagnosticForm::classic},
    {"gnu", DiagnosticForm::gnu},
    {"json", DiagnosticForm::json},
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
    case kStrict:
        if (!option.valued || option.value == "warning" || option.value == "error") {
            line.strict = option.value == "error" ? StrictLevel::error : StrictLevel::warning;
            return true;
        }
        refuse(line, "unknown option '--strict=" + option.value + "'");
        return false;
    default: // kDiagnostics
        for (const auto& [word, form] : kForms) {
            if (option.value == word) {
                line.diagnostics = form;
                // Prose between the records would be lost on a tool that reads them.
                line.quiet = line.quiet || form == DiagnosticForm::json;
                return true;
            }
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
    "\t--diagnostics=json every message as a JSON object a line; implies -q\n"
    "\t--strict           warn where the node gets other than a line says\n"
    "\t--strict=error     the same as errors: nothing is written\n"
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
