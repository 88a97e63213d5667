/*
 * Compiles the lines of a recovered parameter file in memory and names the first way the result
 * departs from the source it was recovered from. The two comparisons share one course: compile
 * without strict rules, give up with the compile error if there is one, then look for the first
 * unequal byte. The index of that byte is turned into words by the describe functions, so an empty
 * string means agreement. The strict findings come from a compile of their own, which also fills a
 * set of diagnostic records.
 */
#include "inspect/recovered_file_check.h"

#include "compiler/diagnostic_records.h"
#include "image/binary_image.h"
#include "image/master_identification.h"
#include "image/master_images.h"
#include "inspect/memory_compile.h"
#include "payload/payload_checks.h"
#include "platform/text_format.h"

#include <algorithm>
#include <memory>

namespace rezed {

namespace {

// "ssid_low (block byte 8)", "channel_baud of channel 3 (block byte 94)", "link row 2 (...)".
std::string describe_block_offset(std::size_t offset) {
    // Starting from the first entry keeps the pointer valid for every offset. The loop has no
    // break and keeps the last entry that starts at or before the offset, so kConfigFields must be
    // in ascending order of offset.
    const ConfigField* field = &kConfigFields[0];
    for (const ConfigField& candidate : kConfigFields) {
        if (candidate.offset <= offset) {
            field = &candidate;
        }
    }
    // Whole-number division maps each byte of an item to that item: with a width of 2, the bytes 4
    // and 5 past the field's start both give item 2.
    const std::size_t item = (offset - field->offset) / field->width;
    if (field->order == FieldOrder::link_row) {
        return format_text("link row %zu (block byte %zu)", item, offset);
    }
    if (field->count > 1) {
        return format_text("%s of channel %zu (block byte %zu)", field->name, item, offset);
    }
    return format_text("%s (block byte %zu)", field->name, offset);
}

std::string describe_image_offset(std::size_t offset) {
    // Inside the half-open range of the configuration block the offset is made relative to the
    // block, because the field table counts from there. Elsewhere only the region's name and the
    // file offset are given.
    if (offset >= binary_offset::master_image &&
        offset < binary_offset::master_image + kConfigBlockSize) {
        return describe_block_offset(offset - binary_offset::master_image);
    }
    return format_text("%s (byte 0x%04zX)", region_holding(offset).name, offset);
}

std::unique_ptr<MemoryCompile> compile_recovered(const RecoveredParameterFile& recovered,
                                                 DiagnosticRecords* strict = nullptr) {
    std::string text;
    for (const std::string& line : recovered.lines) {
        text += line + "\n";
    }
    // The caller's pointer alone decides whether the strict rules run. The file name is passed on
    // because a default call can come from it.
    return compile_in_memory(
        text, recovered.file_name.empty() ? kAnyParameterFileName : recovered.file_name, strict,
        strict != nullptr ? StrictLevel::warning : StrictLevel::off);
}

// "" when the compile had no error, otherwise its first diagnostic.
std::string compile_failure(const MemoryCompile& run) {
    const std::string error = first_compile_error(run);
    return error.empty() ? "" : "the recovered lines do not compile: " + error;
}

} // namespace

std::string compare_recovered_configuration(const RecoveredParameterFile& recovered,
                                            const ListSource& source) {
    const std::unique_ptr<MemoryCompile> run = compile_recovered(recovered);
    if (std::string failure = compile_failure(*run); !failure.empty()) {
        return failure;
    }
    const CompileState& state = *run->state;
    // The variant is checked before the bytes because it decides how many of them are compared.
    if (solo_image_current(state) != source.solo) {
        return "the recovered lines select the other master program";
    }
    // Beyond its configuration area a master holds its own program, which need not be built in.
    const std::size_t compared =
        std::min(config_area_size(source.solo ? MasterVariant::solo : MasterVariant::normal),
                 kConfigBlockSize);
    const auto compiled = state.current_block.bytes();
    const auto wanted = source.block.bytes();
    // std::mismatch is given no end for the second range, so the limit on compared has to keep
    // both blocks within bounds.
    const auto difference =
        std::mismatch(compiled.begin(), compiled.begin() + compared, wanted.begin());
    if (difference.first != compiled.begin() + compared) {
        return "the recovered lines give another " +
               describe_block_offset(static_cast<std::size_t>(difference.first - compiled.begin()));
    }
    if (run->images.channel_mode_table != source.channel_mode_table) {
        return "the recovered lines give another ChannelModeTable";
    }
    return "";
}

std::string compare_recovered_image(const RecoveredParameterFile& recovered,
                                    const BinaryImage& image) {
    const std::unique_ptr<MemoryCompile> run = compile_recovered(recovered);
    if (std::string failure = compile_failure(*run); !failure.empty()) {
        return failure;
    }
    const auto compiled = std::make_unique<BinaryImage>();
    compiled_image(*run, *compiled);
    const auto difference = std::mismatch(compiled->begin(), compiled->end(), image.begin());
    if (difference.first == compiled->end()) {
        return "";
    }
    // Only the first unequal byte is reported, as an offset into the whole image.
    return "compiled by this build, the lines give another " +
           describe_image_offset(static_cast<std::size_t>(difference.first - compiled->begin()));
}

std::vector<std::string> strict_findings_of_recovered(const RecoveredParameterFile& recovered) {
    DiagnosticRecords records;
    // The returned compile is dropped, as the findings are read from records. A compile error is
    // not reported as such here.
    compile_recovered(recovered, &records);
    std::vector<std::string> findings;
    for (const DiagnosticRecords::Record& r : records.records) {
        // A record without a rule name is an ordinary diagnostic, not a strict finding.
        if (!r.rule.empty()) {
            findings.push_back(format_text("line %lld: %s", static_cast<long long>(r.range.line),
                                           r.text.c_str()));
        }
    }
    return findings;
}

} // namespace rezed
