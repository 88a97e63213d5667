// rezed-inspect: reads a binary image file back, checks it, reports its
// configuration, recovers its parameter file or its node programs.

#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/list_report.h"
#include "image/master_identification.h"
#include "inspect/parameter_file_writer.h"
#include "inspect/program_extraction.h"
#include "inspect/recovered_file_check.h"
#include "platform/dos_names.h"
#include "platform/standard_descriptors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <getopt.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace rezed {

namespace {

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadCommandLine = 2;

constexpr const char* kUsageText = "Usage:\n"
                                   "\trezed-inspect <binary file>\n"
                                   "\trezed-inspect --par <binary file>\n"
                                   "\trezed-inspect --extract <directory> <binary file>\n";

enum class Mode { report, parameter_file, extract, help, version };

struct CommandLine {
    Mode mode = Mode::report;
    std::string image_name; // as typed, for the texts
    std::string directory;  // --extract only
    std::string refusal;    // why the command line is refused; empty when it is not
};

constexpr int kExtract = 256;
constexpr int kParameterFile = 257;
constexpr int kVersion = 258;

constexpr std::array<option, 6> kLongOptions = {{
    {"par", no_argument, nullptr, kParameterFile},
    {"extract", required_argument, nullptr, kExtract},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

void choose_mode(CommandLine& line, Mode mode) {
    if (line.mode != Mode::report && line.mode != mode) {
        line.refusal = "--par and --extract exclude each other";
    }
    line.mode = mode;
}

// Options anywhere, "--" ends them, as rezed reads its own; exactly one image file.
CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    std::vector<std::string> names;
    optind = 0;
    opterr = 0;
    while (line.refusal.empty()) {
        const int current = optind == 0 ? 1 : optind;
        const int value = getopt_long(argc, argv, "-:h", kLongOptions.data(), nullptr);
        if (value == -1) {
            break;
        }
        if (value == 1) {
            names.emplace_back(optarg);
        } else if (value == kParameterFile) {
            choose_mode(line, Mode::parameter_file);
        } else if (value == kExtract) {
            choose_mode(line, Mode::extract);
            line.directory = resolve_existing_name(optarg);
        } else if (value == 'h' || value == kVersion) {
            line.mode = value == 'h' ? Mode::help : Mode::version;
            return line;
        } else {
            line.refusal = std::string("unknown option '") + argv[current] + "'";
        }
    }
    for (int i = optind; i < argc; ++i) {
        names.emplace_back(argv[i]);
    }
    if (line.refusal.empty() && names.size() != 1) {
        line.refusal = names.empty() ? "no binary file named" : "more than one binary file named";
    }
    if (line.refusal.empty()) {
        line.image_name = names[0];
    }
    return line;
}

// The size of a file whose start is bytes: exact for a regular file, unknown
// for a longer stream.
std::optional<std::uintmax_t> file_size(const std::string& path,
                                        const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() <= kBinaryImageSize) {
        return bytes.size();
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional<std::uintmax_t>(size);
}

// The image and everything the checks found in it.
struct Inspection {
    BinaryImage image;
    MasterIdentity master;
    std::vector<CheckFinding> findings;

    bool solo() const { return master.layout == MasterVariant::solo; }
};

std::unique_ptr<Inspection> inspect(const std::vector<std::uint8_t>& bytes) {
    auto inspection = std::make_unique<Inspection>();
    std::copy(bytes.begin(), bytes.end(), inspection->image.begin());
    inspection->master = identify_master(master_of(inspection->image));
    inspection->findings.push_back(check_file_size(bytes.size()));
    std::vector<CheckFinding> rest = check_image(inspection->image, inspection->master);
    inspection->findings.insert(inspection->findings.end(), rest.begin(), rest.end());
    return inspection;
}

// A report can carry bytes of a damaged image as they stand (a call is shown as stored). On a
// terminal a control byte could be taken for a command, so there each shows as '?'; redirected,
// the report keeps every byte, as the list file would.
void print_text(const std::string& text) {
    if (isatty(STDOUT_FILENO) != 1) {
        std::fputs(text.c_str(), stdout);
        return;
    }
    std::string shown = text;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || (byte >= 0x7F && byte < 0xA0)) {
            c = '?';
        }
    }
    std::fputs(shown.c_str(), stdout);
}

int report(const Inspection& inspection, const std::string& image_name) {
    BlockCopy block(inspection.image);
    const ChannelModeTable table = channel_mode_table_of(inspection.image);
    const ListSource source{block.view(), table, inspection.solo()};
    std::string header = "Image File: ";
    header += image_name;
    header += "\n\n";
    print_text(render_list_report(source, header));
    std::fputc('\n', stdout);
    print_text(render_findings(inspection.findings));
    return any_failed(inspection.findings) ? kExitFailed : kExitPassed;
}

std::string master_comment(const MasterIdentity& master) {
    if (master.built_in != MasterVariant::unknown) {
        return std::string("Master program: ") + master_name(master.built_in);
    }
    if (master.layout != MasterVariant::unknown) {
        return std::string("Master program: unknown, with the configuration area of the ") +
               master_name(master.layout);
    }
    return "Master program: unknown; the configuration is read as the NormalImage's";
}

// Exit status 0 promises that compiling the file with this build gives the
// image back byte for byte; that is proved before the file is printed.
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
    if (same_image) {
        const std::string difference = compare_recovered_image(recovered, inspection.image);
        same_image = difference.empty();
        if (!same_image) {
            comments.push_back("Not the same image: " + difference);
        }
    }
    print_text(render_parameter_file(recovered, comments));
    return same_image ? kExitPassed : kExitFailed;
}

int extract_programs(const Inspection& inspection, const std::string& image_name,
                     const std::string& directory) {
    const ExtractionPlan plan =
        plan_extraction(inspection.image, inspection.master, inspection.findings);
    if (!plan.refusals.empty()) {
        std::printf("No programs extracted from %s:\n", image_name.c_str());
        for (const std::string& reason : plan.refusals) {
            std::printf("    %s\n", reason.c_str());
        }
        return kExitFailed;
    }
    for (const std::string& note : plan.skipped) {
        std::printf("%s\n", note.c_str());
    }
    std::string written;
    const bool all_written = write_extracted_programs(plan, directory, written);
    std::fputs(written.c_str(), stdout);
    if (all_written) {
        std::printf("Build with -DREZED_PAYLOAD_DIR=%s to carry these programs\n",
                    directory.c_str());
    }
    return all_written ? kExitPassed : kExitFailed;
}

int run_mode(const CommandLine& command, const Inspection& inspection) {
    switch (command.mode) {
    case Mode::report:
        return report(inspection, command.image_name);
    case Mode::parameter_file:
        return print_parameter_file(inspection, command.image_name);
    case Mode::extract:
        return extract_programs(inspection, command.image_name, command.directory);
    case Mode::help:
    case Mode::version:
        break; // answered before any image is read
    }
    return kExitFailed;
}

int run_inspect(int argc, char** argv) {
    const CommandLine command = parse_command_line(argc, argv);
    if (command.mode == Mode::help) {
        std::fputs(kUsageText, stdout);
        return kExitPassed;
    }
    if (command.mode == Mode::version) {
        std::printf("rezed-inspect %s\n", kVersionText);
        return kExitPassed;
    }
    if (!command.refusal.empty()) {
        std::fprintf(stderr, "rezed-inspect: %s\n%s", command.refusal.c_str(), kUsageText);
        return kExitBadCommandLine;
    }
    // The name as rezed printed it or as the operator typed it, found whatever its case.
    const std::string image_path = resolve_existing_name(command.image_name);
    // One byte more than an image tells a longer file without reading it all.
    const std::optional<std::vector<std::uint8_t>> bytes =
        read_file_start(image_path, kBinaryImageSize + 1);
    if (!bytes) {
        std::fprintf(stderr, "rezed-inspect: cannot read %s: %s\n", command.image_name.c_str(),
                     std::strerror(errno));
        return kExitFailed;
    }
    if (bytes->size() != kBinaryImageSize) {
        std::fputs(render_findings({check_file_size(file_size(image_path, *bytes))}).c_str(),
                   stdout);
        return kExitFailed;
    }
    return run_mode(command, *inspect(*bytes));
}

// A report cut short by a full disk or a closed pipe must not pass for a whole one.
int with_output_flushed(int status) {
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "rezed-inspect: cannot write standard output: %s\n",
                     std::strerror(errno));
        return kExitFailed;
    }
    return status;
}

} // namespace

} // namespace rezed

int main(int argc, char** argv) {
    // Before anything opens a file, so that no extracted program can take the report's place.
    if (!rezed::open_closed_standard_descriptors()) {
        return 1;
    }
    return rezed::with_output_flushed(rezed::run_inspect(argc, argv));
}
