#include "inspect/recovered_file_check.h"

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "image/binary_image.h"
#include "image/image_checksum.h"
#include "image/master_images.h"
#include "image/master_identification.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace rezed {

namespace {

struct BlockField {
    std::size_t offset;
    const char* name;
    std::size_t item_size; // per channel or row; 0 for a single field
};

constexpr BlockField kBlockFields[] = {
    {config_offset::mycall, "mycall", 0},
    {config_offset::mycall + kCallFieldSize, "byte 7", 0},
    {config_offset::ssid_low, "ssid_low", 0},
    {config_offset::ssid_high, "ssid_high", 0},
    {config_offset::sysop_number, "sysop_number", 0},
    {config_offset::io_bits, "io_bits", 0},
    {config_offset::compress, "compress", 0},
    {config_offset::infobox_timeout, "infobox_timeout", 0},
    {config_offset::master_speed, "master_speed", 0},
    {config_offset::mail_call, "mail_call", 0},
    {config_offset::channel_ssid, "channel_ssid of channel", 1},
    {config_offset::channel_txd, "channel_txd of channel", 1},
    {config_offset::channel_flags, "channel_flags of channel", 2},
    {config_offset::channel_baud, "channel_baud of channel", 2},
    {config_offset::links, "link row", kLinkEntrySize},
};

std::string describe_block_offset(std::size_t offset) {
    const BlockField* field = &kBlockFields[0];
    for (const BlockField& candidate : kBlockFields) {
        if (candidate.offset <= offset) {
            field = &candidate;
        }
    }
    if (field->item_size == 0) {
        return format_text("%s (block byte %zu)", field->name, offset);
    }
    return format_text("%s %zu (block byte %zu)", field->name,
                       (offset - field->offset) / field->item_size, offset);
}

struct ImageRegion {
    std::size_t offset;
    const char* name;
};

// The parts of the binary, for the first difference outside the configuration block.
constexpr ImageRegion kImageRegions[] = {
    {binary_offset::ax25_card_program, "Ax25CardProgram"},
    {binary_offset::terminal_card_program, "TerminalCardProgram"},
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
    std::fclose(stream);
    run->state->diagnostics = nullptr;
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
