// Recovers the node programs from an image, as the files the build's payload
// option reads, so that an EPROM dump of a working node can give REZED its
// real programs.
#pragma once

#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/master_identification.h"
#include "payload/payload_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rezed {

struct ExtractedProgram {
    PayloadId id;
    std::vector<std::uint8_t> bytes; // as supplied to the build
};

struct ExtractionPlan {
    std::vector<ExtractedProgram> programs; // what to write
    std::vector<std::string> skipped;       // programs left out, and why
    std::vector<std::string> refusals;      // why nothing may be written; empty when it may
};

// The programs of image, checked as the build would check them: the card
// programs un-complemented, the master with its configuration block erased
// again. Stand-in programs are left out; an image of stand-ins only is refused,
// and so is one whose program regions fail their checks.
ExtractionPlan plan_extraction(const BinaryImage& image, const MasterIdentity& master,
                               const std::vector<CheckFinding>& findings);

// The file name the payload option reads for this program, e.g. "SoloImage.bin".
std::string payload_file_name(PayloadId id);

// Hands the lines of what was written to the operator before they count as written; false
// when they could not be delivered.
using ExtractionAnnouncement = std::function<bool(const std::string& written)>;

// Writes the plan's programs as a new directory, all or nothing: into a temporary directory
// beside it (the directories above it made where missing, by the rules of every output), synced,
// and given the name in one step; the name must be free or an empty directory. Then announce
// gets the lines of what was written; when it fails, or anything before it did, nothing of the
// new directory remains. Appends one line per fault to report. True when all were written and
// announced.
bool write_extracted_programs(const ExtractionPlan& plan, const std::string& directory,
                              std::string& report, const ExtractionAnnouncement& announce);

} // namespace rezed
