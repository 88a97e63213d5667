#include "driver/run_sequence.h"

#include "compiler/line_compiler.h"
#include "driver/banner.h"
#include "driver/program_check.h"
#include "image/master_images.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_text_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace rezed {

namespace {

constexpr const char* kUsageText = "Usage:\n\tREZED <parameter file> [<binary output file>]\n";

// Names are upper-cased in place before any use, as the node's operators
// have always typed them: the default call, the file names and the report
// all see the upper-cased text.
void upper_case_in_place(char* name) {
    for (; *name != '\0'; ++name) {
        if (*name >= 'a' && *name <= 'z') {
            *name = static_cast<char>(*name - 'a' + 'A');
        }
    }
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
    return kExitSuccess;
}

} // namespace

int run_rezed(int argc, char** argv) {
    Console console = stderr_console();
    // A damaged program file could write a damaged image: nothing, not even
    // the banner, comes before this check.
    if (check_program_file(argc > 0 ? argv[0] : nullptr, console.stream) != ProgramCheck::passed) {
        console_flush(console);
        return kExitFailure;
    }
    print_banner(console);
    const int status = run_after_banner(console, argc, argv);
    console_flush(console);
    return status;
}

} // namespace rezed
