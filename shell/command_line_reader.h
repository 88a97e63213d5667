// The command line of every program, read one way: getopt_long with options anywhere, "--"
// ending them, long options abbreviated as long as the abbreviation is unambiguous, and -h,
// --help and --version wherever they stand.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace rezed {

// One option a program takes besides -h, --help and --version.
struct ShellOption {
    const char* name;         // the long form, without "--"
    char letter = '\0';       // the short form, or '\0' for none
    bool takes_value = false; // --name=VALUE or --name VALUE
    // --name alone or --name=VALUE: only the '=' form gives it a value, so that the next
    // argument stays a name. No short form.
    bool value_optional = false;
    int id = 0; // what the program is handed back; any value the program likes
};

// What the command line asks for.
enum class LineRequest {
    run,     // run with the options and names given
    help,    // -h or --help
    version, // --version
    refused  // an unknown option, or one without its value: `refusal` says which
};

// One option as given, in its place among the others.
struct GivenOption {
    int id;
    std::string value;   // empty for an option without a value
    bool valued = false; // whether a value was given (--name=VALUE of an optional one)
};

struct ShellLine {
    LineRequest request = LineRequest::run;
    std::vector<GivenOption> options;
    std::vector<std::string> names; // the arguments that are no options, in their order
    // How many of names came before "--"; all of them when there was none.
    std::size_t names_before_double_dash = 0;
    std::string refusal; // for LineRequest::refused: what is wrong, without the program's name
};

// Reads argv against options. Options take effect in their order: the first of --help,
// --version and a refused option decides; names are not looked at, the program checks them.
ShellLine read_command_line(std::span<const ShellOption> options, int argc, char** argv);

} // namespace rezed
