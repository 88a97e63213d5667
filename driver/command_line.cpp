#include "driver/command_line.h"

#include "shell/command_line_reader.h"
#include "shell/program_shell.h"

#include <string_view>
#include <utility>

namespace rezed {

namespace {

constexpr std::size_t kMaximumNames = 2;

enum OptionId : int { kYes, kQuiet, kDiagnostics, kStrict, kFormat, kRecordBytes, kCrlf, kVerbose };

constexpr ShellOption kOptions[] = {
    {.name = "yes", .letter = 'y', .id = kYes},
    {.name = "quiet", .letter = 'q', .id = kQuiet},
    {.name = "diagnostics", .takes_value = true, .id = kDiagnostics},
    {.name = "strict", .value_optional = true, .id = kStrict},
    {.name = "format", .takes_value = true, .id = kFormat},
    {.name = "record-bytes", .takes_value = true, .id = kRecordBytes},
    {.name = "crlf", .id = kCrlf},
    {.name = "verbose", .id = kVerbose},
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
    case kFormat:
        if (const EncodingRow* row = encoding_named(option.value)) {
            line.format = row->encoding;
            return true;
        }
        refuse(line, "unknown option '--format=" + option.value + "'");
        return false;
    case kRecordBytes:
        if (option.value == "16" || option.value == "32") {
            line.records.data_bytes =
                option.value == "16" ? kShortRecordBytes : kDefaultRecordBytes;
            return true;
        }
        refuse(line, "unknown option '--record-bytes=" + option.value + "'");
        return false;
    case kCrlf:
        line.records.crlf = true;
        return true;
    case kVerbose:
        line.verbose = true;
        return true;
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
    "\t--format=bin       the binary output as the raw 65,536 bytes (the default)\n"
    "\t--format=ihex      ... as Intel HEX, named NODE.HEX after the parameter file\n"
    "\t--format=srec      ... as Motorola S-records, named NODE.S19\n"
    "\t--record-bytes=16|32\n"
    "\t                   data bytes in each record of a text format (32)\n"
    "\t--crlf             text format lines end in CR LF instead of LF\n"
    "\t--verbose          show the image's checksums as a programmer shows them\n"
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
    bool record_options = false;
    for (const GivenOption& option : given.options) {
        if (!take_option(line, option)) {
            return line;
        }
        record_options = record_options || option.id == kRecordBytes || option.id == kCrlf;
    }
    // The raw image has no records and no lines: asking for them is a mistake worth naming.
    if (record_options && !encoding_is_text(line.format)) {
        refuse(line, "--record-bytes and --crlf need --format=ihex or --format=srec");
        return line;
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
