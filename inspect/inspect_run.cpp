#include "inspect/inspect_run.h"

#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/list_report.h"
#include "image/master_identification.h"
#include "inspect/parameter_file_writer.h"
#include "inspect/program_extraction.h"
#include "inspect/recovered_file_check.h"
#include "platform/dos_names.h"
#include "platform/file_image.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rezed {

namespace {

constexpr const char* kUsageText = "Usage:\n"
                                   "\trezed-inspect <binary file>\n"
                                   "\trezed-inspect --par <binary file>\n"
                                   "\trezed-inspect --extract <directory> <binary file>\n";

enum class Mode { report, parameter_file, extract };

struct InspectCommand {
    Mode mode = Mode::report;
    std::string image_name; // as typed, for the texts
    std::string directory;  // --extract only
};

enum OptionId : int { kParameterFile, kExtract };

constexpr ShellOption kOptions[] = {
    {.name = "par", .id = kParameterFile},
    {.name = "extract", .takes_value = true, .id = kExtract},
};

std::string help_text() {
    return kUsageText;
}

constexpr ShellProgram kProgram = {"rezed-inspect", kOptions, help_text};

// Exactly one image file; --par and --extract exclude each other. The reason for a refusal, or
// an empty text.
std::string interpret(const ShellLine& line, InspectCommand& command) {
    for (const GivenOption& option : line.options) {
        const Mode mode = option.id == kParameterFile ? Mode::parameter_file : Mode::extract;
        if (command.mode != Mode::report && command.mode != mode) {
            return "--par and --extract exclude each other";
        }
        command.mode = mode;
        if (option.id == kExtract) {
            command.directory = resolve_existing_name(option.value);
        }
    }
    if (line.names.size() != 1) {
        return line.names.empty() ? "no binary file named" : "more than one binary file named";
    }
    command.image_name = line.names[0];
    return "";
}

// The size of the file read into view: exact unless a stream went on past what was read.
std::optional<std::uintmax_t> file_size(const FileView& view) {
    return view.cut() ? std::nullopt : std::optional<std::uintmax_t>(view.bytes().size());
}

// The image and everything the checks found in it.
struct Inspection {
    BinaryImage image;
    MasterIdentity master;
    std::vector<CheckFinding> findings;

    bool solo() const { return master.layout == MasterVariant::solo; }
};

std::unique_ptr<Inspection> inspect(std::span<const std::uint8_t> bytes) {
    auto inspection = std::make_unique<Inspection>();
    std::copy(bytes.begin(), bytes.end(), inspection->image.begin());
    inspection->master = identify_master(master_of(inspection->image));
    inspection->findings.push_back(check_file_size(bytes.size()));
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
    print_output("\n");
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
int print_parameter_file(const Inspection& inspection, const std::string& image_name) {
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
    print_output(render_parameter_file(recovered, comments));
    return same_image ? kExitSound : kExitFinding;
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
    std::string written;
    const bool all_written = write_extracted_programs(plan, directory, written);
    print_output(written);
    if (all_written) {
        print_output("Build with -DREZED_PAYLOAD_DIR=" + directory + " to carry these programs\n");
    }
    return all_written ? kExitSound : kExitTrouble;
}

int run_mode(const InspectCommand& command, const Inspection& inspection) {
    switch (command.mode) {
    case Mode::report:
        return report(inspection, command.image_name);
    case Mode::parameter_file:
        return print_parameter_file(inspection, command.image_name);
    case Mode::extract:
        return extract_programs(inspection, command.image_name, command.directory);
    }
    return kExitTrouble;
}

int inspect_image(const ShellLine& line) {
    InspectCommand command;
    const std::string refusal = interpret(line, command);
    if (!refusal.empty()) {
        return refuse_command_line(kProgram, refusal);
    }
    // The name as rezed printed it or as the operator typed it, found whatever its case.
    const std::string image_path = resolve_existing_name(command.image_name);
    // A stream is read one byte past an image, enough to tell a longer one.
    const std::optional<FileView> file = FileView::of_path(image_path.c_str(), kBinaryImageSize);
    if (!file) {
        std::fprintf(stderr, "rezed-inspect: cannot read %s: %s\n", command.image_name.c_str(),
                     std::strerror(errno));
        return kExitTrouble;
    }
    if (file_size(*file) != kBinaryImageSize) {
        print_output(render_findings({check_file_size(file_size(*file))}));
        return kExitFinding;
    }
    return run_mode(command, *inspect(file->bytes()));
}

} // namespace

int run_inspect(int argc, char** argv) {
    return run_program(kProgram, argc, argv, inspect_image);
}

} // namespace rezed
