#include "inspect/recovered_file_check.h"

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "image/binary_image.h"
#include "image/image_checksum.h"
#include "image/master_identification.h"
#include "image/master_images.h"
#include "payload/payload_checks.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace rezed {

namespace {

// "ssid_low (block byte 8)", "channel_baud of channel 3 (block byte 94)", "link row 2 (...)".
std::string describe_block_offset(std::size_t offset) {
    const ConfigField* field = &kConfigFields[0];
    for (const ConfigField& candidate : kConfigFields) {
        if (candidate.offset <= offset) {
            field = &candidate;
        }
    }
    const std::size_t item = (offset - field->offset) / field->width;
    if (field->order == FieldOrder::link_row) {
        return format_text("link row %zu (block byte %zu)", item, offset);
    }
    if (field->count > 1) {
        return format_text("%s of channel %zu (block byte %zu)", field->name, item, offset);
    }
    return format_text("%s (block byte %zu)", field->name, offset);
}

struct ImageRegion {
    std::size_t offset;
    const char* name;
};

// The parts of the binary, for the first difference outside the configuration block.
constexpr ImageRegion kImageRegions[] = {
    {binary_offset::ax25_card_program, payload_name(PayloadId::ax25_card_program)},
    {binary_offset::terminal_card_program, payload_name(PayloadId::terminal_card_program)},
    {binary_offset::fill, "fill"},
    {binary_offset::channel_mode_table, "ChannelModeTable"},
    {binary_offset::master_image, "master program"},
};

std::string describe_image_offset(std::size_t offset) {
    if (offset >= binary_offset::master_image &&
        offset < binary_offset::master_image + kConfigBlockSize) {
        return describe_block_offset(offset - binary_offset::master_image);
    }
    const ImageRegion* region = &kImageRegions[0];
    for (const ImageRegion& candidate : kImageRegions) {
        if (candidate.offset <= offset) {
            region = &candidate;
        }
    }
    return format_text("%s (byte 0x%04zX)", region->name, offset);
}

// One compile of a recovered file, as rezed runs it, with what it reported.
struct MemoryCompile {
    MasterImages images;
    std::optional<CompileState> state;
    std::string diagnostics;
};

std::unique_ptr<MemoryCompile> compile_in_memory(const RecoveredParameterFile& recovered) {
    std::string text;
    for (const std::string& line : recovered.lines) {
        text += line + "\n";
    }
    const std::string name =
        recovered.file_name.empty() ? kAnyParameterFileName : recovered.file_name;
    auto run = std::make_unique<MemoryCompile>();
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    run->state.emplace(run->images, init_master_images(run->images, name.c_str()), stream);
    compile_text(*run->state, text);
    run->state->diagnostics.detach();
    std::fclose(stream);
    run->diagnostics.assign(buffer, length);
    std::free(buffer);
    return run;
}

// "" when the compile had no error, otherwise its first diagnostic.
std::string compile_failure(const MemoryCompile& run) {
    if (run.state->error_count == 0) {
        return "";
    }
    const std::size_t first = run.diagnostics.find_first_not_of('\n');
    const std::string line =
        first == std::string::npos
            ? std::string()
            : run.diagnostics.substr(first, run.diagnostics.find('\n', first) - first);
    return "the recovered lines do not compile: " + line;
}

} // namespace

std::string compare_recovered_configuration(const RecoveredParameterFile& recovered,
                                            const ListSource& source) {
    const std::unique_ptr<MemoryCompile> run = compile_in_memory(recovered);
    if (std::string failure = compile_failure(*run); !failure.empty()) {
        return failure;
    }
    const CompileState& state = *run->state;
    if (solo_image_current(state) != source.solo) {
        return "the recovered lines select the other master program";
    }
    // Beyond its configuration area a master holds its own program, which need not be built in.
    const std::size_t compared =
        std::min(config_area_size(source.solo ? MasterVariant::solo : MasterVariant::normal),
                 kConfigBlockSize);
    const auto compiled = state.current_block.bytes();
    const auto wanted = source.block.bytes();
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
    const std::unique_ptr<MemoryCompile> run = compile_in_memory(recovered);
    if (std::string failure = compile_failure(*run); !failure.empty()) {
        return failure;
    }
    MasterImage& master = image_of(run->images, run->state->current_block);
    compute_image_checksum(master);
    const auto compiled = std::make_unique<BinaryImage>();
    assemble_binary_image(master, run->images.channel_mode_table, *compiled);
    const auto difference = std::mismatch(compiled->begin(), compiled->end(), image.begin());
    if (difference.first == compiled->end()) {
        return "";
    }
    return "compiled by this build, the lines give another " +
           describe_image_offset(static_cast<std::size_t>(difference.first - compiled->begin()));
}

} // namespace rezed
