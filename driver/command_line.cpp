#include "driver/command_line.h"

#include <getopt.h>

#include <array>

namespace rezed {

namespace {

constexpr const char* kTryHelp = "Try 'rezed --help'.\n";
constexpr std::size_t kMaximumNames = 2;

// Values of the long options: the letter of the short form, or a value above every character.
enum OptionValue : int {
    kNonOption = 1, // what a leading '-' in the option string makes getopt return for a name
    kYes = 'y',
    kQuiet = 'q',
    kDiagnostics = 256,
    kHelp,
    kVersion,
};

constexpr std::array<option, 6> kLongOptions = {{
    {"yes", no_argument, nullptr, kYes},
    {"quiet", no_argument, nullptr, kQuiet},
    {"diagnostics", required_argument, nullptr, kDiagnostics},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

// '-': names come back in their places (and POSIXLY_CORRECT changes nothing); ':': getopt
// prints nothing, the run names the option itself.
constexpr const char* kShortOptions = "-:yq";

void refuse(CommandLine& line, const std::string& first_line) {
    line.request = Request::refused;
    line.refusal = "rezed: " + first_line + "\n" + kTryHelp;
}

void refuse_option(CommandLine& line, const std::string& argument) {
    refuse(line, "unknown option '" + argument + "'");
}

// A name in its place; false when the line is refused.
bool take_name(CommandLine& line, const char* name, bool after_double_dash) {
    // getopt hands on only "-" of the names beginning with '-': standard output, which only the
    // binary output can be.
    const bool is_standard_output = name[0] == '-' && name[1] == '\0';
    if (!after_double_dash && is_standard_output && line.names.empty()) {
        refuse_option(line, name);
        return false;
    }
    if (line.names.size() == kMaximumNames) {
        refuse(line, "too many arguments");
        return false;
    }
    line.names.emplace_back(name);
    return true;
}

} // namespace

const char* const kOptionHelpText =
    "\t-y, --yes          replace an existing binary file without asking\n"
    "\t-q, --quiet        no banner and no progress texts\n"
    "\t--diagnostics=gnu  diagnostics as FILE:LINE:COLUMN: error: TEXT\n"
    "\t--diagnostics=classic\n"
    "\t                   diagnostics as Line N: TEXT (the default)\n"
    "\t--                 end of options: a name may begin with '-'\n"
    "\t--help             show this text\n"
    "\t--version          show the version and the node programs\n";

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    optind = 0; // a fresh scan, also when called more than once in one process
    opterr = 0;
    while (true) {
        // Nothing is reordered, so the argument getopt looks at now is argv[optind] (the first
        // call starts at 1), also inside a cluster of letters.
        const int current = optind == 0 ? 1 : optind;
        const int value = getopt_long(argc, argv, kShortOptions, kLongOptions.data(), nullptr);
        if (value == -1) {
            break;
        }
        switch (value) {
        case kNonOption:
            if (!take_name(line, optarg, false)) {
                return line;
            }
            break;
        case kYes:
            line.replace_without_question = true;
            break;
        case kQuiet:
            line.quiet = true;
            break;
        case kDiagnostics:
            if (std::string(optarg) == "gnu") {
                line.diagnostics = DiagnosticForm::gnu;
            } else if (std::string(optarg) == "classic") {
                line.diagnostics = DiagnosticForm::classic;
            } else {
                refuse_option(line, std::string("--diagnostics=") + optarg);
                return line;
            }
            break;
        case kHelp:
            line.request = Request::help;
            return line;
        case kVersion:
            line.request = Request::version;
            return line;
        default: // '?' for an unknown option, ':' for a missing value
            refuse_option(line, argv[current]);
            return line;
        }
    }
    for (int i = optind; i < argc; ++i) {
        if (!take_name(line, argv[i], true)) {
            return line;
        }
    }
    return line;
}

} // namespace rezed
