#include "driver/run_sequence.h"

#include "compiler/diagnostic_json.h"
#include "compiler/line_compiler.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/output_names.h"
#include "driver/output_steps.h"
#include "driver/program_check.h"
#include "image/binary_image.h"
#include "image/call_words.h"
#include "image/image_checksum.h"
#include "image/image_sums.h"
#include "image/master_images.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_text_reader.h"
#include "platform/json_text.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/stream_output.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"
#include "shell/version_text.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rezed {

namespace {

constexpr const char* kUsageText = "Usage:\n\tREZED <parameter file> [<binary output file>]\n";

// What --help adds to the usage text for those who meet the program on Linux.
constexpr const char* kHelpText =
    "\n"
    "Compiles the node's parameter file into the binary image of its program\n"
    "memory and a list file that reports the configuration. The binary file\n"
    "is named by the second argument, or after the parameter file with\n"
    "\".BIN\"; the list file after the binary file with \".LST\". Each takes\n"
    "its extension in place of the one of the name's last component. A\n"
    "binary output of \"-\" (or /dev/stdout, /dev/fd/N) is standard output;\n"
    "it, a device and a named pipe are written in place, and the list file\n"
    "is then named after the parameter file.\n"
    "\n"
    "Options:\n";

// The binary output: a file found (or created) as typed and shown upper-cased, or a descriptor
// the program was started with, named "-", /dev/stdout, /dev/fd/N or /proc/self/fd/N.
struct BinaryOutput {
    OutputTarget target;
    std::optional<int> descriptor;
    // Resolved before compiling, so that the checks and the writing see one directory.
    std::optional<OutputPlace> place;
    int place_error = 0; // the errno value of a place that could not be resolved
};

// The names of one run: each as typed, for finding the file, and as shown.
struct RunNames {
    std::string typed_parameter;
    const std::string* typed_output; // nullptr when not given
    std::string parameter_name;      // upper-cased: shown
    std::string parameter_path;      // as opened
    struct stat parameter_status;    // of the file opened
    BinaryOutput binary;
    DiagnosticForm form;
};

// --help and --version answer on standard output, without the banner, so
// that they can be read or piped as on any other Linux command.
int print_information(Request request) {
    if (request == Request::help) {
        print_output(std::string(kUsageText) + kHelpText + kOptionHelpText);
    } else {
        print_output(version_text("rezed"));
    }
    return flush_output("rezed") ? kExitSuccess : kExitFailure;
}

// Asks before the binary output replaces a file; only y or Y goes on.
bool overwrite_confirmed(Console& console, const std::string& path) {
    // A tool reading the records gets the question as one of them.
    const std::string json_question = "{\"type\":\"question\",\"text\":" +
                                      json_string("Output file exists; delete original <Y/N>?") +
                                      "," + json_file_members(path) + "}\n";
    const int key = ask_one_key(console, console.messages == MessageForm::json
                                             ? json_question.c_str()
                                             : "\nOutput file exists; delete original <Y/N>? ");
    const bool confirmed = key == 'y' || key == 'Y';
    // The run ends here: the shell's prompt must not follow the question on its line. After y
    // the next message begins with its own line feed.
    if (!confirmed && console.is_terminal && console.messages != MessageForm::json) {
        console_printf(console, "\n");
    }
    return confirmed;
}

// A name found as typed: shown upper-cased in the classic form, as opened in the gnu and json
// forms.
OutputTarget output_target(NameLookups& lookups, const std::string& typed, NewName new_name,
                           DiagnosticForm form) {
    std::string path = lookups.resolve_name_for_create(typed, new_name);
    std::string shown = form != DiagnosticForm::classic ? path : upper_cased_ascii(typed);
    return OutputTarget{std::move(shown), std::move(path)};
}

// The descriptor that a binary output name stands for: "-" and /dev/stdout standard output,
// /dev/fd/N and /proc/self/fd/N (a shell's process substitution) descriptor N; nullopt for any
// other name.
std::optional<int> inherited_descriptor(const std::string& typed) {
    if (typed == "-" || typed == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string_view number = std::string_view(typed).substr(
            typed.starts_with(prefix) ? prefix.size() : typed.size());
        if (!number.empty() && number.size() <= 9 &&
            number.find_first_not_of("0123456789") == std::string_view::npos) {
            return std::stoi(std::string(number));
        }
    }
    return std::nullopt;
}

BinaryOutput binary_output(const RunNames& names, ImageEncoding encoding, NameLookups& lookups) {
    if (names.typed_output != nullptr) {
        if (const std::optional<int> fd = inherited_descriptor(*names.typed_output)) {
            const std::string shown =
                *names.typed_output == "-" ? "-" : upper_cased_ascii(*names.typed_output);
            return BinaryOutput{OutputTarget{shown, ""}, fd, std::nullopt};
        }
        return BinaryOutput{
            output_target(lookups, *names.typed_output, NewName::as_typed, names.form),
            std::nullopt, std::nullopt};
    }
    return BinaryOutput{output_target(lookups,
                                      binary_output_name(names.typed_parameter, nullptr,
                                                         encoding_row(encoding).extension),
                                      NewName::upper_cased, names.form),
                        std::nullopt, std::nullopt};
}

// Whether the binary output would land on the parameter file itself, under whatever spelling,
// through a link, or as the file standard output writes into. Decided on the file opened and on
// the place resolved; a place that cannot be resolved is refused when the output is written.
bool binary_is_parameter_file(const RunNames& names) {
    if (names.binary.descriptor) {
        struct stat written;
        return fstat(*names.binary.descriptor, &written) == 0 &&
               same_file(written, names.parameter_status);
    }
    return names.binary.place && place_holds(*names.binary.place, names.parameter_status);
}

// What the binary output is, once its place or its descriptor is known.
enum class BinaryKind {
    file,      // a regular file or a new name: written whole, after the question for a file
    in_place,  // a character device, a FIFO or a socket: written in place, no question
    terminal,  // an image on the screen is lost to the operator and garbles it
    unwritable // a block device or a directory, or what cannot be looked at
};

BinaryKind kind_of(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode) ? BinaryKind::in_place
                                                             : BinaryKind::unwritable;
}

BinaryKind binary_kind(const BinaryOutput& binary, struct stat& written) {
    if (binary.descriptor) {
        if (fstat(*binary.descriptor, &written) != 0) {
            return BinaryKind::unwritable;
        }
        if (isatty(*binary.descriptor) == 1) {
            return BinaryKind::terminal;
        }
        // A regular file that the shell opened is written where it stands, as the shell asked.
        return S_ISREG(written.st_mode) ? BinaryKind::in_place : kind_of(written.st_mode);
    }
    if (!binary.place) {
        return BinaryKind::unwritable;
    }
    if (!binary.place->existing || S_ISREG(binary.place->existing->st_mode)) {
        return BinaryKind::file;
    }
    return kind_of(binary.place->existing->st_mode);
}

// The list file is replaced without a question, so a derived list name that lands on the
// parameter file or on the binary output would destroy it.
bool list_file_would_destroy(const OutputPlace& list, const RunNames& names,
                             const std::optional<struct stat>& written_descriptor) {
    const BinaryOutput& binary = names.binary;
    return place_holds(list, names.parameter_status) ||
           (binary.place && places_meet(list, *binary.place)) ||
           (written_descriptor && place_holds(list, *written_descriptor));
}

// Writes the image in place: into an inherited descriptor, or a device or FIFO opened by name.
bool write_binary_in_place(Console& console, const BinaryOutput& binary,
                           const BinaryContent& content) {
    return write_binary_stream(
        console, binary.target.name,
        binary.descriptor ? StreamOutput::inherited(*binary.descriptor)
                          : StreamOutput::open(binary.place->directory.get(), binary.place->name),
        content);
}

// The checksums a programmer shows of its buffer, one line after the summary.
void print_image_sums(Console& console, const MasterImage& master, const ChannelModeTable& table) {
    const auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, table, *image);
    const std::string sums = image_sums_text(image_sums(*image));
    if (console.messages == MessageForm::json) {
        console_printf(console, "{\"type\":\"checksums\",\"text\":%s}\n",
                       json_string(sums).c_str());
    } else {
        console_printf(console, "\n%s", sums.c_str());
    }
}

// Everything after a summary without errors: the checksum, both names, the
// question, the binary output, the list file and, once both have their names,
// their directory on disk.
int write_outputs(Console& console, const CommandLine& line, const RunNames& names,
                  const CompileState& state, NameLookups& lookups) {
    MasterImages& images = *state.images;
    MasterImage& master = image_of(images, state.current_block);
    compute_image_checksum(master);
    if (line.verbose) {
        print_image_sums(console, master, images.channel_mode_table);
    }
    const BinaryOutput& binary = names.binary;
    struct stat written {};
    const BinaryKind kind = binary_kind(binary, written);
    // An image shown on the terminal is lost to the operator and garbles the screen; a text dump
    // is only text, and is written there in place.
    if (kind == BinaryKind::terminal && !encoding_is_text(line.format)) {
        console_failure(console, "\n\aBinary output to a terminal refused\n",
                        "binary output to a terminal refused");
        return kExitFailure;
    }
    if (kind == BinaryKind::unwritable) {
        const bool directory =
            binary.place && binary.place->existing && S_ISDIR(binary.place->existing->st_mode);
        report_output_failure(console, OutputFailure::binary_not_opened, binary.target.name,
                              !binary.place ? binary.place_error
                              : directory   ? EISDIR
                                            : 0);
        return kExitFailure;
    }
    const bool in_place = kind == BinaryKind::in_place || kind == BinaryKind::terminal;
    const std::optional<struct stat> written_descriptor =
        binary.descriptor ? std::optional<struct stat>(written) : std::nullopt;
    // Both outputs are settled before the question, so that a "y" is never spent on a run that
    // then refuses one of them. A stream's name gives no list file name: nothing may ever be
    // created in /dev.
    const char* list_after =
        !in_place && names.typed_output != nullptr ? names.typed_output->c_str() : nullptr;
    const OutputTarget list =
        output_target(lookups, list_file_name(names.typed_parameter, list_after),
                      NewName::upper_cased, names.form);
    const std::optional<OutputPlace> list_place = resolve_output_place(list.path);
    if (list_place && list_file_would_destroy(*list_place, names, written_descriptor)) {
        console_failure(console, "\n\aList file would replace an input or output file\n",
                        "the list file '" + list.name + "' would replace an input or output file",
                        list.path);
        return kExitFailure;
    }
    if (!list_place) {
        report_output_failure(console, OutputFailure::list_not_opened, list.name, errno);
        return kExitFailure;
    }
    // The new binary file is made in its directory before the question: a file that cannot be
    // replaced is refused before the operator is asked.
    std::optional<OutputFile> binary_file =
        in_place ? std::nullopt : OutputFile::open(*binary.place);
    if (!in_place) {
        if (!binary_file) {
            report_output_failure(console, OutputFailure::binary_not_opened, binary.target.name,
                                  errno);
            return kExitFailure;
        }
        if (binary.place->existing && !line.replace_without_question &&
            !overwrite_confirmed(console, binary.target.path)) {
            return kExitFailure;
        }
    }
    // The node's own call names it in the header of an S-record file.
    const BinaryContent content{master, images.channel_mode_table, line.format, line.records,
                                shown_call(state.current_block.mycall())};
    const bool binary_written =
        in_place ? write_binary_in_place(console, binary, content)
                 : write_binary_file(console, binary.target.name, *binary_file, content);
    if (!binary_written) {
        return kExitFailure;
    }
    const ListSource source{state.current_block, images.channel_mode_table,
                            solo_image_current(state)};
    const bool listed =
        write_list_file(console, list.name, *list_place, source, names.parameter_name);
    // The new binary stands complete even when the list file failed: its name goes to disk too.
    std::vector<const OutputPlace*> places = {&*list_place};
    if (!in_place) {
        places.push_back(&*binary.place);
    }
    const bool synced = sync_directories(places);
    if (listed && !synced) {
        report_output_failure(console, OutputFailure::write_error, list.name, errno);
    }
    if (listed && synced && !console.shows_progress && state.warning_count == 0 &&
        console.messages != MessageForm::json) {
        console_printf(console, "\n"); // ends the summary's line, as " OK!\n" does otherwise
    }
    return listed && synced ? kExitSuccess : kExitFailure;
}

// The whole run after the banner; the caller flushes the console.
int run_after_banner(Console& console, const CommandLine& line) {
    if (line.names.size() == 1 && line.names[0] == "/?") {
        console_failure(console, kUsageText,
                        "usage: rezed <parameter file> [<binary output file>]");
        return kExitFailure;
    }
    if (line.names.empty()) {
        console_failure(console, "Can't open input file\n", "no parameter file given");
        return kExitFailure;
    }
    RunNames names;
    names.typed_parameter = line.names[0];
    names.typed_output = line.names.size() > 1 ? &line.names[1] : nullptr;
    names.parameter_name = upper_cased_ascii(names.typed_parameter);
    // One set of lookups for every name of the run: a directory read to find one name in another
    // case is not read again for the next.
    NameLookups lookups;
    names.parameter_path = lookups.resolve_existing_name(names.typed_parameter);
    names.form = line.diagnostics;
    std::optional<DosTextReader> parameter_file = DosTextReader::open(names.parameter_path);
    if (!parameter_file) {
        console_failure(console, "Can't open input file\n",
                        file_failure_text("open", names.parameter_path, errno),
                        names.parameter_path);
        return kExitFailure;
    }
    names.parameter_status = parameter_file->file_status();
    names.binary = binary_output(names, line.format, lookups);
    if (!names.binary.descriptor && !names.binary.target.path.empty()) {
        names.binary.place = resolve_output_place(names.binary.target.path);
        names.binary.place_error = names.binary.place ? 0 : errno;
    }
    const bool same_text = names.typed_output != nullptr &&
                           names.parameter_name == upper_cased_ascii(*names.typed_output);
    if (same_text || binary_is_parameter_file(names)) {
        console_failure(console, "Same filename for input and output\n",
                        "the binary output '" + names.binary.target.name +
                            "' is the parameter file",
                        names.parameter_path);
        return kExitFailure;
    }
    static MasterImages images;
    // The node's default call comes from the file's own name, not from a directory above it.
    const std::string call_source = upper_cased_ascii(last_path_component(names.typed_parameter));
    CompileState state(images, init_master_images(images, call_source.c_str()), console.stream);
    if (line.diagnostics == DiagnosticForm::gnu) {
        state.diagnostic_path = names.parameter_path.c_str();
    }
    JsonDiagnostics json(state.diagnostics, names.parameter_path);
    if (line.diagnostics == DiagnosticForm::json) {
        state.sink = &json;
    }
    state.strict = line.strict;
    console_progress(console, "\nCompiling parameter file...");
    compile_file(state, *parameter_file);
    if (!print_summary(state)) {
        return kExitFailure;
    }
    return write_outputs(console, line, names, state, lookups);
}

} // namespace

int run_rezed(int argc, char** argv) {
    if (!begin_program()) {
        return kExitFailure;
    }
    ignore_output_signals();
    Console console = stderr_console();
    // A damaged program file could write a damaged image: nothing, not even
    // the banner, comes before this check.
    if (check_program_file(argc > 0 ? argv[0] : nullptr, console.stream) != ProgramCheck::passed) {
        console_flush(console);
        return kExitFailure;
    }
    const CommandLine line = parse_command_line(argc, argv);
    if (line.request == Request::help || line.request == Request::version) {
        return print_information(line.request);
    }
    if (line.request == Request::refused) {
        console_printf(console, "%s", line.refusal.c_str());
        console_flush(console);
        return kExitFailure;
    }
    console.shows_progress = !line.quiet;
    console.messages = line.diagnostics == DiagnosticForm::gnu    ? MessageForm::located
                       : line.diagnostics == DiagnosticForm::json ? MessageForm::json
                                                                  : MessageForm::classic;
    if (!line.quiet) {
        print_banner(console);
    }
    const int status = run_after_banner(console, line);
    console_flush(console);
    return status;
}

} // namespace rezed
