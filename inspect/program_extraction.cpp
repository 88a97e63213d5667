#include "inspect/program_extraction.h"

#include "payload/payload_checks.h"
#include "platform/output_file.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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
                              std::string& report) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        report += format_text("cannot make directory %s: %s\n", directory.c_str(),
                              error.message().c_str());
        return false;
    }
    // Every name is settled before anything is written: the programs are extracted all or none.
    std::vector<OutputPlace> places;
    places.reserve(plan.programs.size());
    bool clear = true;
    for (const ExtractedProgram& program : plan.programs) {
        const std::string path = target_path(directory, program.id);
        std::optional<OutputPlace> place = resolve_output_place(path);
        if (!place) {
            report += "cannot write " + path + "\n";
            clear = false;
        } else if (place->existing) {
            report += path + " exists already: not overwritten\n";
            clear = false;
        } else {
            places.push_back(std::move(*place));
        }
    }
    if (!clear) {
        return false;
    }
    std::vector<OutputFile> files;
    files.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::vector<std::uint8_t>& bytes = plan.programs[i].bytes;
        std::optional<OutputFile> file = OutputFile::open(places[i]);
        if (!file || !file->write(bytes) || !file->complete()) {
            report += "cannot write " + target_path(directory, plan.programs[i].id) + "\n";
            return false;
        }
        files.push_back(std::move(*file));
    }
    // Each complete file takes its name, never over one that came meanwhile; when one cannot,
    // those already named go again, so the directory is as it was.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].place(Placing::never_replace)) {
            report += "cannot write " + target_path(directory, plan.programs[i].id) + "\n";
            for (std::size_t j = 0; j <= i; ++j) {
                if (files[j].in_place() && !remove_placed(places[j])) {
                    report += "cannot remove " + target_path(directory, plan.programs[j].id) +
                              " again\n";
                }
            }
            return false;
        }
    }
    std::vector<const OutputPlace*> named;
    for (const OutputPlace& place : places) {
        named.push_back(&place);
    }
    if (!sync_directories(named)) {
        report += "cannot sync directory " + directory + "\n";
        return false;
    }
    for (const ExtractedProgram& program : plan.programs) {
        report += format_text("wrote %s (%zu bytes)\n", target_path(directory, program.id).c_str(),
                              program.bytes.size());
    }
    return true;
}

} // namespace rezed
