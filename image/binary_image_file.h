// A binary image read back: the node's whole program memory as the compiler wrote it, taken
// apart into the pieces the inspector looks at. The bytes come from the programs, which read the
// file through platform/file_image.
#pragma once

#include "image/binary_image.h"
#include "image/master_images.h"
#include "payload/payload_set.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rezed {

// The master image in the upper half.
std::span<const std::uint8_t, kMasterImageSize> master_of(const BinaryImage& image);

// Image offset of the card program with this id (card program id only).
std::size_t card_program_offset(PayloadId id);

// The card program with this id as supplied: its bytes un-complemented.
std::vector<std::uint8_t> card_program_of(const BinaryImage& image, PayloadId id);

// The ChannelModeTable at the end of the lower half.
ChannelModeTable channel_mode_table_of(const BinaryImage& image);

// A copy of the master's configuration block, so that reading it can never
// change the image.
struct BlockCopy {
    std::array<std::uint8_t, kConfigBlockSize> bytes;

    explicit BlockCopy(const BinaryImage& image);
    ConfigBlock view() { return ConfigBlock(bytes); }
};

} // namespace rezed
