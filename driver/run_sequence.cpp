#include "driver/run_sequence.h"

#include "compiler/line_compiler.h"
#include "driver/banner.h"
#include "driver/output_names.h"
#include "driver/output_steps.h"
#include "driver/program_check.h"
#include "image/image_checksum.h"
#include "image/master_images.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_text_reader.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "payload/payload_checks.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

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
    "are cut at their first dot.\n"
    "\n"
    "\t--help     show this text\n"
    "\t--version  show the version\n";

// The run's command line once names are upper-cased.
struct CommandLine {
    const char* parameter_name;
    const char* output_name; // nullptr when not given
};

// Names are upper-cased in place before any use, as the node's operators
// have always typed them: the default call, the file names and the report
// all see the upper-cased text.
void upper_case_in_place(char* name) {
    for (; *name != '\0'; ++name) {
        *name = to_upper_ascii(*name);
    }
}

// The version, and which node programs this build carries only as stand-ins:
// images it writes with those are for testing, not for a node.
std::string version_text() {
    std::string text = std::string("REZED ") + kVersionText + "\n";
    std::string stand_ins;
    for (const PayloadShape& shape : kPayloadShapes) {
        if (payload_is_stand_in(shape.id)) {
            stand_ins += (stand_ins.empty() ? "" : ", ") + std::string(shape.name);
        }
    }
    if (!stand_ins.empty()) {
        text += "Stand-in node programs, images for testing only: " + stand_ins + "\n";
    }
    return text;
}

// --help and --version answer on standard output, without the banner, so
// that they can be read or piped as on any other Linux command.
std::optional<int> run_information_option(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsageText, kHelpText);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs(version_text().c_str(), stdout);
    } else {
        return std::nullopt;
    }
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

// Asks before the binary output replaces a file; only y or Y goes on.
bool overwrite_confirmed(Console& console) {
    console_printf(console, "\nOutput file exists; delete original <Y/N>? ");
    const int key = read_key_with_echo(console);
    return key == 'y' || key == 'Y';
}

// The list file is replaced without a question, so a derived list name that
// lands on the parameter file or on the binary output would destroy it.
bool list_file_would_destroy(const OutputTarget& list, const std::string& parameter_path,
                             const OutputTarget& binary) {
    return names_same_file(list.path, parameter_path) || names_same_file(list.path, binary.path);
}

OutputTarget output_target(std::string name) {
    std::string path = resolve_name_for_create(name);
    return OutputTarget{std::move(name), std::move(path)};
}

// Everything after a summary without errors: the checksum, both names, the
// question, the binary file, the list file and, once both have their names,
// their directory on disk.
int write_outputs(Console& console, const CommandLine& line, const CompileState& state) {
    MasterImages& images = *state.images;
    MasterImage& master = image_of(images, state.current_block);
    compute_image_checksum(master);
    const OutputTarget binary =
        output_target(binary_output_name(line.parameter_name, line.output_name));
    const OutputTarget list = output_target(list_file_name(line.parameter_name, line.output_name));
    if (list_file_would_destroy(list, resolve_existing_name(line.parameter_name), binary)) {
        console_printf(console, "\n\aList file would replace an input or output file\n");
        return kExitFailure;
    }
    // Both names are settled before the question, so that a "y" is never spent on a run that
    // then refuses one of its outputs.
    const std::optional<OutputPlace> binary_place = resolve_output_place(binary.path);
    if (!binary_place) {
        console_printf(console, "\n\aCan't open output file\n");
        return kExitFailure;
    }
    const std::optional<OutputPlace> list_place = resolve_output_place(list.path);
    if (!list_place) {
        console_printf(console, "\n\aCan't open list file\n");
        return kExitFailure;
    }
    if (binary_place->existing && !overwrite_confirmed(console)) {
        return kExitFailure;
    }
    if (!write_binary_file(console, binary.name, *binary_place, master,
                           images.channel_mode_table)) {
        return kExitFailure;
    }
    const ListSource source{state.current_block, images.channel_mode_table,
                            solo_image_current(state)};
    const bool listed =
        write_list_file(console, list.name, *list_place, source, line.parameter_name);
    // The new binary stands complete even when the list file failed: its name goes to disk too.
    const bool synced = sync_directories({&*binary_place, &*list_place});
    if (listed && !synced) {
        console_printf(console, "\n\aFile write error\n");
    }
    return listed && synced ? kExitSuccess : kExitFailure;
}

// The whole run after the banner; the caller flushes the console.
int run_after_banner(Console& console, int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "/?") == 0) {
        console_printf(console, "%s", kUsageText);
        return kExitFailure;
    }
    if (argc < 2) {
        console_printf(console, "Can't open input file\n");
        return kExitFailure;
    }
    char* parameter_name = argv[1];
    char* output_name = argc > 2 ? argv[2] : nullptr;
    upper_case_in_place(parameter_name);
    if (output_name != nullptr) {
        upper_case_in_place(output_name);
    }
    std::optional<DosTextReader> parameter_file =
        DosTextReader::open(resolve_existing_name(parameter_name));
    if (!parameter_file) {
        console_printf(console, "Can't open input file\n");
        return kExitFailure;
    }
    if (output_name != nullptr && std::strcmp(parameter_name, output_name) == 0) {
        console_printf(console, "Same filename for input and output\n");
        return kExitFailure;
    }
    static MasterImages images;
    CompileState state(images, init_master_images(images, parameter_name), console.stream);
    console_printf(console, "\nCompiling parameter file...");
    compile_file(state, *parameter_file);
    if (!print_summary(state)) {
        return kExitFailure;
    }
    return write_outputs(console, CommandLine{parameter_name, output_name}, state);
}

} // namespace

int run_rezed(int argc, char** argv) {
    ignore_output_signals();
    Console console = stderr_console();
    // A damaged program file could write a damaged image: nothing, not even
    // the banner, comes before this check.
    if (check_program_file(argc > 0 ? argv[0] : nullptr, console.stream) != ProgramCheck::passed) {
        console_flush(console);
        return kExitFailure;
    }
    if (const std::optional<int> status = run_information_option(argc, argv)) {
        return *status;
    }
    print_banner(console);
    const int status = run_after_banner(console, argc, argv);
    console_flush(console);
    return status;
}

} // namespace rezed
