#include "inspect/inspect_run.h"

#include "compiler/compile_state.h"
#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/image_diff.h"
#include "image/image_sums.h"
#include "image/list_report.h"
#include "image/master_identification.h"
#include "inspect/image_input.h"
#include "inspect/parameter_file_writer.h"
#include "inspect/program_extraction.h"
#include "inspect/recovered_file_check.h"
#include "platform/dos_names.h"
#include "platform/text_format.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rezed {

namespace {

constexpr const char* kUsageText =
    "Usage:\n"
    "\trezed-inspect [options] <image>...\n"
    "\trezed-inspect --par [options] <image>\n"
    "\trezed-inspect --extract <directory> [options] <image>\n"
    "\trezed-inspect --diff [options] <old> <new>\n"
    "An image is a raw binary, an Intel HEX or an S-record dump, told by its content;\n"
    "for --diff either side may also be a parameter file, compiled in memory.\n"
    "Options:\n"
    "\t--input-format=bin|ihex|srec|par  read every file as this format\n"
    "\t--fill=BYTE   fill the addresses a text dump leaves out (--fill=0xFF: erased)\n"
    "\t--strict      with --par: also check the recovered file with rezed's strict rules;\n"
    "\t              --strict=error: a finding of them fails the check\n"
    "\t-h, --help    show this text\n"
    "\t--version     show the version\n";

enum class Mode { report, parameter_file, extract, diff };

struct InspectCommand {
    Mode mode = Mode::report;
    std::vector<std::string> names; // as typed, for the texts
    std::string directory;          // --extract only
    InputOptions input;
    StrictLevel strict = StrictLevel::off; // --strict, --strict=error (with --par)
};

enum OptionId : int { kParameterFile, kExtract, kDiff, kInputFormat, kFill, kStrict };

constexpr ShellOption kOptions[] = {
    {.name = "par", .id = kParameterFile},
    {.name = "extract", .takes_value = true, .id = kExtract},
    {.name = "diff", .id = kDiff},
    {.name = "input-format", .takes_value = true, .id = kInputFormat},
    {.name = "fill", .takes_value = true, .id = kFill},
    {.name = "strict", .value_optional = true, .id = kStrict},
};

std::string help_text() {
    return kUsageText;
}

constexpr ShellProgram kProgram = {"rezed-inspect", kOptions, help_text};

// The byte of --fill: 0x00 to 0xFF, in hex with 0x or in decimal.
std::optional<std::uint8_t> fill_byte(const std::string& text) {
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// One option into command; the reason for a refusal, or an empty text.
std::string take_option(const GivenOption& option, InspectCommand& command) {
    if (option.id == kInputFormat) {
        command.input.format = dump_format_named(option.value);
        return command.input.format ? "" : "unknown option '--input-format=" + option.value + "'";
    }
    if (option.id == kStrict) {
        command.strict = option.value == "error" ? StrictLevel::error : StrictLevel::warning;
        return !option.valued || option.value == "warning" || option.value == "error"
                   ? ""
                   : "unknown option '--strict=" + option.value + "'";
    }
    if (option.id == kFill) {
        command.input.fill = fill_byte(option.value);
        return command.input.fill ? "" : "unknown option '--fill=" + option.value + "'";
    }
    const Mode mode = option.id == kParameterFile ? Mode::parameter_file
                      : option.id == kExtract     ? Mode::extract
                                                  : Mode::diff;
    if (command.mode != Mode::report && command.mode != mode) {
        return "--par, --extract and --diff exclude each other";
    }
    command.mode = mode;
    if (option.id == kExtract) {
        command.directory = resolve_existing_name(option.value);
    }
    return "";
}

// The names each mode takes: one for --par and --extract, two for --diff, any for a report.
std::string check_names(const InspectCommand& command) {
    const std::size_t count = command.names.size();
    if (count == 0) {
        return command.mode == Mode::diff ? "--diff needs two files" : "no binary file named";
    }
    if (command.mode == Mode::diff) {
        return count == 2 ? "" : "--diff needs two files";
    }
    if (count > 1 && command.mode != Mode::report) {
        return "more than one binary file named";
    }
    if (command.input.format == DumpFormat::parameter_file) {
        return "--input-format=par is for --diff";
    }
    return "";
}

std::string interpret(const ShellLine& line, InspectCommand& command) {
    for (const GivenOption& option : line.options) {
        if (std::string refusal = take_option(option, command); !refusal.empty()) {
            return refusal;
        }
    }
    command.names = line.names;
    if (command.mode == Mode::diff) {
        command.input.otherwise = DumpFormat::parameter_file;
    }
    return check_names(command);
}

// The image and everything the checks found in it.
struct Inspection {
    BinaryImage image;
    MasterIdentity master;
    std::vector<CheckFinding> findings;

    bool solo() const { return master.layout == MasterVariant::solo; }
};

// The checks of an image read back, after the findings of reading it.
std::unique_ptr<Inspection> inspect(ImageInput& input) {
    auto inspection = std::make_unique<Inspection>();
    inspection->image = *input.image;
    inspection->master = identify_master(master_of(inspection->image));
    inspection->findings = std::move(input.findings);
    std::vector<CheckFinding> rest = check_image(inspection->image, inspection->master);
    inspection->findings.insert(inspection->findings.end(), rest.begin(), rest.end());
    return inspection;
}

int report(const Inspection& inspection, const std::string& image_name) {
    BlockCopy block(inspection.image);
    const ChannelModeTable table = channel_mode_table_of(inspection.image);
    const ListSource source{block.view(), table, inspection.solo()};
    std::string header = "Image File: ";
    header += image_name;
    header += "\n\n";
    print_output(render_list_report(source, header));
    // The checksums as the programmer shows them of its buffer, whatever the file's format.
    print_output("\n" + image_sums_text(image_sums(inspection.image)) + "\n\n");
    print_output(render_findings(inspection.findings));
    return any_failed(inspection.findings) ? kExitFinding : kExitSound;
}

std::string master_comment(const MasterIdentity& master) {
    if (master.built_in != MasterVariant::unknown) {
        return std::string("Master program: ") + master_name(master.built_in);
    }
    if (master.layout != MasterVariant::unknown) {
        return std::string("Master program: another than this build's, with the configuration "
                           "area of the ") +
               master_name(master.layout);
    }
    return std::string("Master program: unknown; the configuration is read as the ") +
           master_name(MasterVariant::normal) + "'s";
}

// Whether the image holds a node program that this build does not carry.
bool carries_other_programs(const Inspection& inspection) {
    for (CheckId id :
         {CheckId::master_program, CheckId::ax25_identity, CheckId::terminal_identity}) {
        const CheckFinding* finding = find_check(inspection.findings, id);
        if (finding != nullptr && finding->status == CheckStatus::noted) {
            return true;
        }
    }
    return false;
}

// Exit status 0 promises that compiling the file with this build gives the image back byte for
// byte, or for an image of other programs its configuration and mode table; that is proved
// before the file is printed.
int print_parameter_file(const Inspection& inspection, const std::string& image_name,
                         StrictLevel strict) {
    BlockCopy block(inspection.image);
    const ChannelModeTable table = channel_mode_table_of(inspection.image);
    const RecoveredParameterFile recovered =
        recover_parameter_file(ListSource{block.view(), table, inspection.solo()});
    std::vector<std::string> comments = {"Recovered by rezed-inspect from " + image_name,
                                         master_comment(inspection.master)};
    for (const CheckFinding& f : inspection.findings) {
        if (f.status == CheckStatus::failed) {
            comments.push_back("Image check failed: " + f.region + ": expected " + f.expected +
                               ", found " + f.found);
        } else if (f.status == CheckStatus::noted) {
            comments.push_back(f.region + ": " + f.found + "; compiling gives " + f.expected);
        }
    }
    bool same_image = recovered.unreproducible.empty();
    if (same_image && carries_other_programs(inspection)) {
        // Compiling can give back only what the compiler writes: this build's programs are not
        // the image's, so the configuration and the mode table are what must agree.
        const std::string difference = compare_recovered_configuration(
            recovered, ListSource{block.view(), table, inspection.solo()});
        same_image = difference.empty();
        comments.push_back(same_image ? "Other programs than this build's: compiling gives the "
                                        "same configuration with this build's programs"
                                      : "Not the same configuration: " + difference);
    } else if (same_image) {
        const std::string difference = compare_recovered_image(recovered, inspection.image);
        same_image = difference.empty();
        if (!same_image) {
            comments.push_back("Not the same image: " + difference);
        }
    }
    if (strict != StrictLevel::off) {
        // The file is proved the way rezed --strict would compile it: a recovered line that
        // only works through a silent change is no line for the operator to keep.
        for (const std::string& finding : strict_findings_of_recovered(recovered)) {
            comments.push_back("Strict: " + finding);
            std::fprintf(stderr, "rezed-inspect: %s: recovered %s\n", image_name.c_str(),
                         finding.c_str());
            same_image = same_image && strict != StrictLevel::error;
        }
    }
    print_output(render_parameter_file(recovered, comments));
    // A failed check is a finding however close the recovered file comes: the image is damaged.
    return same_image && !any_failed(inspection.findings) ? kExitSound : kExitFinding;
}

int extract_programs(const Inspection& inspection, const std::string& image_name,
                     const std::string& directory) {
    const ExtractionPlan plan =
        plan_extraction(inspection.image, inspection.master, inspection.findings);
    if (!plan.refusals.empty()) {
        print_output("No programs extracted from " + image_name + ":\n");
        for (const std::string& reason : plan.refusals) {
            print_output("    " + reason + "\n");
        }
        return kExitFinding;
    }
    for (const std::string& note : plan.skipped) {
        print_output(note + "\n");
    }
    // The report is on its way before the programs count as extracted: a report that cannot be
    // written takes them away again.
    const auto announce = [&directory](const std::string& written) {
        print_output(written);
        print_output("Build with -DREZED_PAYLOAD_DIR=" + directory + " to carry these programs\n");
        return flush_output("rezed-inspect");
    };
    std::string faults;
    const bool all_written = write_extracted_programs(plan, directory, faults, announce);
    print_output(faults);
    return all_written ? kExitSound : kExitTrouble;
}

int run_mode(const InspectCommand& command, const std::string& name, const Inspection& inspection) {
    switch (command.mode) {
    case Mode::report:
        return report(inspection, name);
    case Mode::parameter_file:
        return print_parameter_file(inspection, name, command.strict);
    case Mode::extract:
        return extract_programs(inspection, name, command.directory);
    case Mode::diff:
        break; // two images, compared by compare_images
    }
    return kExitTrouble;
}

// Reads the file the operator named, found whatever its case (the name as rezed printed it).
ImageInput read_named(const InspectCommand& command, const std::string& name) {
    return read_image_input(resolve_existing_name(name), name, command.input);
}

// One image through the mode; a file that gave no image, or whose reading failed, has only the
// findings of reading.
int run_one(const InspectCommand& command, const std::string& name) {
    ImageInput input = read_named(command, name);
    if (!input.trouble.empty()) {
        std::fprintf(stderr, "rezed-inspect: %s\n", input.trouble.c_str());
        return kExitTrouble;
    }
    if (!input.image || any_failed(input.findings)) {
        print_output(render_findings(input.findings));
        return kExitFinding;
    }
    return run_mode(command, name, *inspect(input));
}

// Each image's whole report under a line naming it, then what they came to.
int report_several(const InspectCommand& command) {
    std::size_t sound = 0;
    std::size_t failed = 0;
    std::size_t unread = 0;
    for (std::size_t i = 0; i < command.names.size(); ++i) {
        print_output(format_text("%s==> %s <==\n", i == 0 ? "" : "\n", command.names[i].c_str()));
        const int status = run_one(command, command.names[i]);
        sound += status == kExitSound ? 1 : 0;
        failed += status == kExitFinding ? 1 : 0;
        unread += status == kExitTrouble ? 1 : 0;
    }
    print_output(format_text("\n%zu images: %zu sound, %zu failed, %zu not read\n",
                             command.names.size(), sound, failed, unread));
    return unread != 0 ? kExitTrouble : failed != 0 ? kExitFinding : kExitSound;
}

// One side of a comparison as an image; nullptr after saying on standard error why it is none.
std::unique_ptr<BinaryImage> image_to_compare(const InspectCommand& command,
                                              const std::string& name) {
    ImageInput input = read_named(command, name);
    if (!input.trouble.empty()) {
        std::fprintf(stderr, "rezed-inspect: %s\n", input.trouble.c_str());
        return nullptr;
    }
    if (!input.image || any_failed(input.findings)) {
        std::fprintf(stderr, "rezed-inspect: %s is not an image:\n%s", name.c_str(),
                     render_findings(input.findings).c_str());
        return nullptr;
    }
    return std::move(input.image);
}

// Each difference a line, as diff and cmp end: 0 equal, 1 different, 2 trouble.
int compare_images(const InspectCommand& command) {
    const std::unique_ptr<BinaryImage> old_image = image_to_compare(command, command.names[0]);
    const std::unique_ptr<BinaryImage> new_image = image_to_compare(command, command.names[1]);
    if (!old_image || !new_image) {
        return kExitTrouble;
    }
    const std::vector<std::string> lines =
        diff_images({*old_image, identify_master(master_of(*old_image)).layout},
                    {*new_image, identify_master(master_of(*new_image)).layout});
    for (const std::string& line : lines) {
        print_output(line + "\n");
    }
    return lines.empty() ? kExitSound : kExitFinding;
}

int inspect_images(const ShellLine& line) {
    InspectCommand command;
    const std::string refusal = interpret(line, command);
    if (!refusal.empty()) {
        return refuse_command_line(kProgram, refusal);
    }
    if (command.mode == Mode::diff) {
        return compare_images(command);
    }
    if (command.names.size() > 1) {
        return report_several(command);
    }
    return run_one(command, command.names[0]);
}

} // namespace

int run_inspect(int argc, char** argv) {
    return run_program(kProgram, argc, argv, inspect_images);
}

} // namespace rezed
