#include "inspect/program_extraction.h"

#include "payload/payload_checks.h"
#include "platform/ending_signals.h"
#include "platform/output_file.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace rezed {

namespace {

// The checks whose regions the extracted programs are copied from.
constexpr CheckId kProgramChecks[] = {CheckId::ax25_records, CheckId::terminal_records,
                                      CheckId::io_window, CheckId::image_checksum};

std::string program_name(PayloadId id) {
    return std::string(payload_shape(id).name);
}

// The master as it was supplied: the bytes the compiler wrote erased again.
// The NormalImage's block ends in its entry code, which stays; so does the
// checksum slot, which no build reads.
std::vector<std::uint8_t> supplied_master(const BinaryImage& image, MasterVariant variant) {
    const auto master = master_of(image);
    std::vector<std::uint8_t> bytes(master.begin(), master.end());
    const std::size_t written = std::min(config_area_size(variant), kConfigBlockSize);
    std::fill_n(bytes.begin(), written, kErasedByte);
    return bytes;
}

PayloadId master_payload(MasterVariant variant) {
    return variant == MasterVariant::solo ? PayloadId::solo_image : PayloadId::normal_image;
}

void add_program(ExtractionPlan& plan, PayloadId id, std::vector<std::uint8_t> bytes) {
    const std::string name = program_name(id);
    if (carries_stand_in_marker(bytes)) {
        plan.skipped.push_back(name + " is a stand-in program: not extracted");
        return;
    }
    // What the build would refuse to carry is refused here already.
    const std::vector<PayloadFinding> faults = check_payload(payload_shape(id), bytes);
    if (!faults.empty()) {
        plan.refusals.push_back(name + ": " + describe_finding(faults.front()));
        return;
    }
    plan.programs.push_back({id, std::move(bytes)});
}

std::string target_path(const std::string& directory, PayloadId id) {
    return (std::filesystem::path(directory) / payload_file_name(id)).string();
}

// The directory as a name to resolve: "out/" names out.
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::string payload_file_name(PayloadId id) {
    return program_name(id) + std::string(kPayloadFileSuffix);
}

ExtractionPlan plan_extraction(const BinaryImage& image, const MasterIdentity& master,
                               const std::vector<CheckFinding>& findings) {
    ExtractionPlan plan;
    for (CheckId id : kProgramChecks) {
        const CheckFinding* finding = find_check(findings, id);
        if (finding != nullptr && finding->status == CheckStatus::failed) {
            plan.refusals.push_back(finding->region + ": expected " + finding->expected +
                                    ", found " + finding->found);
        }
    }
    if (master.layout == MasterVariant::unknown) {
        plan.refusals.push_back("master program: neither the SoloImage's nor the NormalImage's "
                                "configuration area");
    }
    if (!plan.refusals.empty()) {
        return plan;
    }
    add_program(plan, PayloadId::ax25_card_program,
                card_program_of(image, PayloadId::ax25_card_program));
    add_program(plan, PayloadId::terminal_card_program,
                card_program_of(image, PayloadId::terminal_card_program));
    add_program(plan, master_payload(master.layout), supplied_master(image, master.layout));
    if (plan.programs.empty() && plan.refusals.empty()) {
        plan.refusals.push_back("the image holds only stand-in programs");
    }
    return plan;
}

bool write_extracted_programs(const ExtractionPlan& plan, const std::string& directory,
                              std::string& report, const ExtractionAnnouncement& announce) {
    // From the first directory made to the last file removed again, no ending signal may leave
    // half a result: it comes once the result stands whole, or once nothing of it is left.
    const EndingSignalsHeld held;
    const std::string path = without_trailing_slashes(directory);
    const std::optional<OutputPlace> place = resolve_output_place(path, MissingDirectories::make);
    if (!place) {
        report += "cannot write " + path + "\n";
        return false;
    }
    if (place->existing && !S_ISDIR(place->existing->st_mode)) {
        report += path + " exists and is no directory: nothing extracted\n";
        return false;
    }
    std::optional<OutputDirectory> output = OutputDirectory::open(*place);
    if (!output) {
        report += errno == EEXIST ? path + " is not empty: nothing extracted\n"
                                  : "cannot write " + path + "\n";
        return false;
    }
    std::string written;
    for (const ExtractedProgram& program : plan.programs) {
        const std::string name = payload_file_name(program.id);
        const OutputPlace* file_place = output->file_place(name);
        std::optional<OutputFile> file =
            file_place != nullptr ? OutputFile::open(*file_place) : std::nullopt;
        if (!file || !file->write(program.bytes) || !file->complete() ||
            !file->place(Placing::never_replace)) {
            report += "cannot write " + target_path(path, program.id) + "\n";
            return false;
        }
        written += format_text("wrote %s (%zu bytes)\n", target_path(path, program.id).c_str(),
                               program.bytes.size());
    }
    if (!output->place()) {
        report += "cannot write " + path + "\n";
        return false;
    }
    if (!sync_directories({&*place})) {
        report += "cannot sync directory " + path + "\n";
    } else if (announce(written)) {
        return true;
    }
    // The result stands, but is not on disk for sure or not reported: it goes again.
    if (!output->remove_placed() || !sync_directories({&*place})) {
        report += "cannot remove " + path + " again\n";
    }
    return false;
}

} // namespace rezed
