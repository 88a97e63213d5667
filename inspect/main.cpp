// rezed-inspect: reads a binary image file back, checks it, reports its
// configuration, recovers its parameter file or its node programs.

#include "image/list_report.h"
#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/master_identification.h"
#include "inspect/parameter_file_writer.h"
#include "inspect/program_extraction.h"
#include "inspect/recovered_file_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rezed {

namespace {

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadCommandLine = 2;

constexpr const char* kUsageText = "Usage:\n"
                                   "\trezed-inspect <binary file>\n"
                                   "\trezed-inspect --par <binary file>\n"
                                   "\trezed-inspect --extract <directory> <binary file>\n";

enum class Mode { report, parameter_file, extract };

struct CommandLine {
    Mode mode;
    std::string image_name;
    std::string directory; // --extract only
};

std::optional<CommandLine> parse_command_line(int argc, char** argv) {
    const auto is_option = [](const char* arg) { return arg[0] == '-' && arg[1] == '-'; };
    if (argc == 2 && !is_option(argv[1])) {
        return CommandLine{Mode::report, argv[1], ""};
    }
    if (argc == 3 && std::strcmp(argv[1], "--par") == 0) {
        return CommandLine{Mode::parameter_file, argv[2], ""};
    }
    if (argc == 4 && std::strcmp(argv[1], "--extract") == 0) {
        return CommandLine{Mode::extract, argv[3], argv[2]};
    }
    return std::nullopt;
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

int report(const Inspection& inspection, const std::string& image_name) {
    BlockCopy block(inspection.image);
    const ChannelModeTable table = channel_mode_table_of(inspection.image);
    const ListSource source{block.view(), table, inspection.solo()};
    std::fputs(render_list_report(source, "Image File: " + image_name + "\n\n").c_str(), stdout);
    std::fputs(("\n" + render_findings(inspection.findings)).c_str(), stdout);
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
    std::fputs(render_parameter_file(recovered, comments).c_str(), stdout);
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
    }
    return kExitFailed;
}

int run_inspect(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsageText, stdout);
        return kExitPassed;
    }
    const std::optional<CommandLine> command = parse_command_line(argc, argv);
    if (!command) {
        std::fputs(kUsageText, stderr);
        return kExitBadCommandLine;
    }
    // One byte more than an image tells a longer file without reading it all.
    const std::optional<std::vector<std::uint8_t>> bytes =
        read_file_start(command->image_name, kBinaryImageSize + 1);
    if (!bytes) {
        std::fprintf(stderr, "rezed-inspect: cannot read %s: %s\n", command->image_name.c_str(),
                     std::strerror(errno));
        return kExitFailed;
    }
    if (bytes->size() != kBinaryImageSize) {
        std::fputs(
            render_findings({check_file_size(file_size(command->image_name, *bytes))}).c_str(),
            stdout);
        return kExitFailed;
    }
    return run_mode(*command, *inspect(*bytes));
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
    return rezed::with_output_flushed(rezed::run_inspect(argc, argv));
}
