// The command line of a run: the options a script, a Makefile or an editor
// gives, and the one or two names the node's operators have always typed.
#pragma once

#include "compiler/compile_state.h"
#include "image/image_encoding.h"
#include "image/record_layout.h"

#include <string>
#include <vector>

namespace rezed {

// How the compiler prints a diagnostic.
enum class DiagnosticForm {
    classic, // "Line  12: syntax error"
    gnu,     // "NODE.PAR:12:7: error: syntax error", for editors and build tools
    json     // one JSON object a line for every message of the run, for tools; implies -q
};

// What the command line asks for.
enum class Request {
    run,     // compile names[0]
    help,    // --help
    version, // --version
    refused  // a bad option or too many names: `refusal` says which
};

struct CommandLine {
    Request request = Request::run;
    bool replace_without_question = false; // -y, --yes
    bool quiet = false;                    // -q, --quiet
    DiagnosticForm diagnostics = DiagnosticForm::classic;
    StrictLevel strict = StrictLevel::off;        // --strict, --strict=error
    ImageEncoding format = ImageEncoding::binary; // --format=bin|ihex|srec
    RecordLayout records;                         // --record-bytes=16|32, --crlf (text formats)
    bool verbose = false;                         // --verbose: the image's checksums
    // The parameter file and, when given, the binary output, as typed.
    std::vector<std::string> names;
    // For Request::refused: the message and the hint, each line ending in '\n'.
    std::string refusal;
};

// Reads argv as every program's command line is read (shell/command_line_reader.h): options
// anywhere, "--" ends them, -h, --help and --version where they stand. A third name, or any
// argument beginning with '-' but "-" as the binary output, refuses the line.
CommandLine parse_command_line(int argc, char** argv);

// The options, one a line, for --help.
extern const char* const kOptionHelpText;

} // namespace rezed
