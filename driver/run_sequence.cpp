#include "driver/run_sequence.h"

#include "compiler/line_compiler.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/output_names.h"
#include "driver/output_steps.h"
#include "driver/program_check.h"
#include "image/binary_image.h"
#include "image/image_checksum.h"
#include "image/image_sums.h"
#include "image/master_images.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_text_reader.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/stream_output.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"
#include "shell/version_text.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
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
    "\".BIN\"; the list file after the binary file with \".LST\". Both names\n"
    "are cut at their first dot. A binary output of \"-\" is standard output;\n"
    "it, a device and a named pipe are written in place, and the list file\n"
    "is then named after the parameter file.\n"
    "\n"
    "Options:\n";

// The binary output: shown upper-cased, found and created as typed.
struct BinaryOutput {
    OutputTarget target;
    bool standard_output; // "-"
};

// The names of one run: each as typed, for finding the file, and as shown.
struct RunNames {
    std::string typed_parameter;
    const std::string* typed_output; // nullptr when not given
    std::string parameter_name;      // upper-cased: shown, and the default call
    std::string parameter_path;      // as opened
    BinaryOutput binary;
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
bool overwrite_confirmed(Console& console) {
    const int key = ask_one_key(console, "\nOutput file exists; delete original <Y/N>? ");
    const bool confirmed = key == 'y' || key == 'Y';
    // The run ends here: the shell's prompt must not follow the question on its line. After y
    // the next message begins with its own line feed.
    if (!confirmed && console.is_terminal) {
        console_printf(console, "\n");
    }
    return confirmed;
}

// A name found as typed and shown upper-cased.
OutputTarget output_target(const std::string& typed) {
    return OutputTarget{upper_cased_ascii(typed), resolve_name_for_create(typed)};
}

BinaryOutput binary_output(const std::string& typed_parameter, const std::string* typed_output,
                           ImageEncoding encoding) {
    if (typed_output != nullptr && *typed_output == "-") {
        return BinaryOutput{OutputTarget{"-", ""}, true};
    }
    const char* given = typed_output != nullptr ? typed_output->c_str() : nullptr;
    return BinaryOutput{output_target(binary_output_name(typed_parameter, given,
                                                         encoding_row(encoding).extension)),
                        false};
}

// Whether the binary output would land on the parameter file itself, under
// whatever spelling, through a link, or as the file standard output appends to.
bool binary_is_parameter_file(const RunNames& names) {
    if (!names.binary.standard_output) {
        return names_same_file(names.binary.target.path, names.parameter_path);
    }
    struct stat parameter;
    struct stat appended;
    return stat(names.parameter_path.c_str(), &parameter) == 0 &&
           fstat(STDOUT_FILENO, &appended) == 0 && appended.st_dev == parameter.st_dev &&
           appended.st_ino == parameter.st_ino;
}

// The list file is replaced without a question, so a derived list name that
// lands on the parameter file or on the binary output would destroy it.
bool list_file_would_destroy(const OutputTarget& list, const RunNames& names) {
    return names_same_file(list.path, names.parameter_path) ||
           (!names.binary.standard_output && names_same_file(list.path, names.binary.target.path));
}

// How the binary output is written, once its place is known.
enum class BinaryKind {
    file,      // a regular file or a new name: written whole, after the question for a file
    in_place,  // a character device or a FIFO: written in place, no question
    unwritable // a block device, a socket or a directory
};

BinaryKind binary_kind(const OutputPlace& place) {
    if (!place.existing || S_ISREG(place.existing->st_mode)) {
        return BinaryKind::file;
    }
    const mode_t mode = place.existing->st_mode;
    return S_ISCHR(mode) || S_ISFIFO(mode) ? BinaryKind::in_place : BinaryKind::unwritable;
}

// Writes the image in place into a device, a FIFO or standard output (no place).
bool write_binary_in_place(Console& console, const BinaryOutput& binary, const OutputPlace* place,
                           const BinaryContent& content) {
    return write_binary_stream(console, binary.target.name,
                               place == nullptr
                                   ? StreamOutput::standard_output()
                                   : StreamOutput::open(place->directory.get(), place->name),
                               content);
}

// The node's own call names it in an S-record file's header.
std::string node_name(const ConfigBlock& block) {
    CallText text;
    format_call(block.mycall(), text);
    return text.data();
}

// The checksums a programmer shows of its buffer, one line after the summary.
void print_image_sums(Console& console, const MasterImage& master, const ChannelModeTable& table) {
    const auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, table, *image);
    console_printf(console, "\n%s", image_sums_text(image_sums(*image)).c_str());
}

// Everything after a summary without errors: the checksum, both names, the
// question, the binary output, the list file and, once both have their names,
// their directory on disk.
int write_outputs(Console& console, const CommandLine& line, const RunNames& names,
                  const CompileState& state) {
    MasterImages& images = *state.images;
    MasterImage& master = image_of(images, state.current_block);
    compute_image_checksum(master);
    if (line.verbose) {
        print_image_sums(console, master, images.channel_mode_table);
    }
    const BinaryOutput& binary = names.binary;
    // An image shown on the terminal is lost to the operator and garbles the screen; a text dump
    // is only text.
    if (binary.standard_output && isatty(STDOUT_FILENO) == 1 && !encoding_is_text(line.format)) {
        console_printf(console, "\n\aBinary output to a terminal refused\n");
        return kExitFailure;
    }
    // Both names are settled before the question, so that a "y" is never spent on a run that
    // then refuses one of its outputs.
    std::optional<OutputPlace> binary_place;
    if (!binary.standard_output) {
        if (!binary.target.path.empty()) {
            binary_place = resolve_output_place(binary.target.path);
        }
        if (!binary_place || binary_kind(*binary_place) == BinaryKind::unwritable) {
            console_printf(console, "\n\aCan't open output file\n");
            return kExitFailure;
        }
    }
    const bool in_place = !binary_place || binary_kind(*binary_place) == BinaryKind::in_place;
    // A stream's name gives no list file name: nothing may ever be created in /dev.
    const char* list_after =
        !in_place && names.typed_output != nullptr ? names.typed_output->c_str() : nullptr;
    const OutputTarget list = output_target(list_file_name(names.typed_parameter, list_after));
    if (list_file_would_destroy(list, names)) {
        console_printf(console, "\n\aList file would replace an input or output file\n");
        return kExitFailure;
    }
    const std::optional<OutputPlace> list_place = resolve_output_place(list.path);
    if (!list_place) {
        console_printf(console, "\n\aCan't open list file\n");
        return kExitFailure;
    }
    if (!in_place && binary_place->existing && !line.replace_without_question &&
        !overwrite_confirmed(console)) {
        return kExitFailure;
    }
    const BinaryContent content{master, images.channel_mode_table, line.format, line.records,
                                node_name(state.current_block)};
    const bool written =
        in_place ? write_binary_in_place(console, binary, binary_place ? &*binary_place : nullptr,
                                         content)
                 : write_binary_file(console, binary.target.name, *binary_place, content);
    if (!written) {
        return kExitFailure;
    }
    const ListSource source{state.current_block, images.channel_mode_table,
                            solo_image_current(state)};
    const bool listed =
        write_list_file(console, list.name, *list_place, source, names.parameter_name);
    // The new binary stands complete even when the list file failed: its name goes to disk too.
    std::vector<const OutputPlace*> places = {&*list_place};
    if (!in_place) {
        places.push_back(&*binary_place);
    }
    const bool synced = sync_directories(places);
    if (listed && !synced) {
        console_printf(console, "\n\aFile write error\n");
    }
    if (listed && synced && !console.shows_progress && state.warning_count == 0) {
        console_printf(console, "\n"); // ends the summary's line, as " OK!\n" does otherwise
    }
    return listed && synced ? kExitSuccess : kExitFailure;
}

// The whole run after the banner; the caller flushes the console.
int run_after_banner(Console& console, const CommandLine& line) {
    if (line.names.size() == 1 && line.names[0] == "/?") {
        console_printf(console, "%s", kUsageText);
        return kExitFailure;
    }
    if (line.names.empty()) {
        console_printf(console, "Can't open input file\n");
        return kExitFailure;
    }
    RunNames names;
    names.typed_parameter = line.names[0];
    names.typed_output = line.names.size() > 1 ? &line.names[1] : nullptr;
    names.parameter_name = upper_cased_ascii(names.typed_parameter);
    names.parameter_path = resolve_existing_name(names.typed_parameter);
    std::optional<DosTextReader> parameter_file = DosTextReader::open(names.parameter_path);
    if (!parameter_file) {
        console_printf(console, "Can't open input file\n");
        return kExitFailure;
    }
    names.binary = binary_output(names.typed_parameter, names.typed_output, line.format);
    const bool same_text = names.typed_output != nullptr &&
                           names.parameter_name == upper_cased_ascii(*names.typed_output);
    if (same_text || binary_is_parameter_file(names)) {
        console_printf(console, "Same filename for input and output\n");
        return kExitFailure;
    }
    static MasterImages images;
    CompileState state(images, init_master_images(images, names.parameter_name.c_str()),
                       console.stream);
    if (line.diagnostics == DiagnosticForm::gnu) {
        state.diagnostic_path = names.parameter_path.c_str();
    }
    console_progress(console, "\nCompiling parameter file...");
    compile_file(state, *parameter_file);
    if (!print_summary(state)) {
        return kExitFailure;
    }
    return write_outputs(console, line, names, state);
}

} // namespace

int run_rezed(int argc, char** argv) {
    begin_program();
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
    if (!line.quiet) {
        print_banner(console);
    }
    const int status = run_after_banner(console, line);
    console_flush(console);
    return status;
}

} // namespace rezed
