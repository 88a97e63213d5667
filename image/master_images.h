// The run's writable copies of the two master programs and the table that
// tells the master which card program each channel card gets.
#pragma once

#include "image/config_block.h"
#include "payload/payload_set.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rezed {

// The places in a master image that the compiler relies on.
namespace master_offset {
inline constexpr std::size_t io_window = kIoWindowOffset; // peripheral registers
inline constexpr std::size_t io_window_end = kIoWindowOffset + kIoWindowSize;
inline constexpr std::size_t image_checksum = 0x7FFC; // high byte first
inline constexpr std::size_t reset_vector = 0x7FFE;
} // namespace master_offset

using MasterImage = std::array<std::uint8_t, kMasterImageSize>;

// The NormalImage's configuration area ends four bytes before the block does, so its last
// link row would reach into the master's entry code: LINKS uses one row fewer there.
inline constexpr std::size_t kNormalLinkRows = kLinkRowCount - 1;
static_assert(kConfigBlockSize - kLinkEntrySize < kNormalConfigAreaSize);

// One byte per channel: 0 = Ax25CardProgram, 1 = TerminalCardProgram, 0xFF = not set.
using ChannelModeTable = std::array<std::uint8_t, kChannelCount>;
inline constexpr std::uint8_t kCardAx25 = 0;
inline constexpr std::uint8_t kCardTerminal = 1;
inline constexpr std::uint8_t kCardNotSet = 0xFF;

// Everything the run writes into: both master images and the mode table.
struct MasterImages {
    MasterImage solo;
    MasterImage normal;
    ChannelModeTable channel_mode_table;
};

// The configuration block at the start of image.
ConfigBlock config_block_of(MasterImage& image);

// Copies the supplied programs into images, gives both blocks their defaults
// (the Solo block with compression on), clears the mode table and returns the
// Normal block, which is current when compiling starts.
ConfigBlock init_master_images(MasterImages& images, const char* parameter_file_name);

// What init_master_images leaves, for images that it prepared and that only compiling has
// written since: compiling writes the blocks and the mode table and nothing else, so only they
// are put back (the blocks copied from the supplied programs, then their defaults), not the
// 64 KiB of both programs. Returns the Normal block.
ConfigBlock reinit_master_images(MasterImages& images, const char* parameter_file_name);

// Whether block is the SoloImage's own block (its identity, not its contents).
bool is_solo_block(const MasterImages& images, ConfigBlock block);

// The master image that block lies in.
MasterImage& image_of(MasterImages& images, ConfigBlock block);

} // namespace rezed
