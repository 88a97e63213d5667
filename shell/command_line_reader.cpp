#include "shell/command_line_reader.h"

#include <getopt.h>

namespace rezed {

namespace {

// What getopt_long returns for the options every program has; a program's own long option
// returns kFirstOwnValue plus its place in the program's table. Each option needs a value of its
// own: getopt_long takes an abbreviation shared by options of one value for the first of them.
constexpr int kNameValue = 1; // a leading '-' in the option string returns names so
constexpr int kHelpValue = 'h';
constexpr int kVersionValue = 256;
constexpr int kFirstOwnValue = 257;

std::string short_options(std::span<const ShellOption> options) {
    // '-': names come back in their places (and POSIXLY_CORRECT changes nothing); ':': getopt
    // prints nothing and tells a missing value from an unknown option.
    std::string text = "-:h";
    for (const ShellOption& o : options) {
        if (o.letter != '\0') {
            text += o.letter;
            if (o.takes_value) {
                text += ':';
            }
        }
    }
    return text;
}

std::vector<option> long_options(std::span<const ShellOption> options) {
    std::vector<option> table;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int argument = options[i].takes_value      ? required_argument
                             : options[i].value_optional ? optional_argument
                                                         : no_argument;
        table.push_back({options[i].name, argument, nullptr, kFirstOwnValue + static_cast<int>(i)});
    }
    table.push_back({"help", no_argument, nullptr, kHelpValue});
    table.push_back({"version", no_argument, nullptr, kVersionValue});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

const ShellOption* option_of_letter(std::span<const ShellOption> options, int letter) {
    for (const ShellOption& o : options) {
        if (o.letter != '\0' && o.letter == letter) {
            return &o;
        }
    }
    return nullptr;
}

void refuse(ShellLine& line, std::string refusal) {
    line.request = LineRequest::refused;
    line.refusal = std::move(refusal);
}

} // namespace

ShellLine read_command_line(std::span<const ShellOption> options, int argc, char** argv) {
    const std::string letters = short_options(options);
    const std::vector<option> table = long_options(options);
    ShellLine line;
    optind = 0; // a fresh scan, also when called more than once in one process
    opterr = 0;
    while (line.request == LineRequest::run) {
        // Nothing is reordered, so the argument getopt looks at now is argv[optind] (the first
        // call starts at 1), also inside a cluster of letters.
        const int current = optind == 0 ? 1 : optind;
        const int value = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr);
        if (value == -1) {
            break;
        }
        const ShellOption* own = value >= kFirstOwnValue
                                     ? &options[static_cast<std::size_t>(value - kFirstOwnValue)]
                                     : option_of_letter(options, value);
        if (value == kNameValue) {
            line.names.emplace_back(optarg);
        } else if (value == kHelpValue) {
            line.request = LineRequest::help;
        } else if (value == kVersionValue) {
            line.request = LineRequest::version;
        } else if (own != nullptr) {
            const bool valued = (own->takes_value || own->value_optional) && optarg != nullptr;
            line.options.push_back({own->id, valued ? optarg : "", valued});
        } else if (value == ':') {
            refuse(line, std::string("option '") + argv[current] + "' needs a value");
        } else {
            refuse(line, std::string("unknown option '") + argv[current] + "'");
        }
    }
    line.names_before_double_dash = line.names.size();
    if (line.request == LineRequest::run) {
        for (int i = optind; i < argc; ++i) {
            line.names.emplace_back(argv[i]);
        }
    }
    return line;
}

} // namespace rezed
