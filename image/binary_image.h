// The node's whole 64 KB program memory as the EPROM programmer takes it:
// the lower half holds the two card programs and the table that says which
// card gets which; the upper half is the master's program.
#pragma once

#include "image/master_images.h"
#include "payload/payload_checks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace rezed {

inline constexpr std::size_t kBinaryImageSize = 65536;

// Where each part lies in the program memory. The master finds card program
// n by passing the load records of the programs before it, so the card
// programs lie back to back from offset 0, AX25 first; the mode table always
// ends the lower half.
namespace binary_offset {
inline constexpr std::size_t ax25_card_program = 0x0000;
inline constexpr std::size_t terminal_card_program = ax25_card_program + kAx25CardProgramSize;
inline constexpr std::size_t fill = terminal_card_program + kTerminalCardProgramSize;
inline constexpr std::size_t channel_mode_table = 0x8000 - kChannelCount;
inline constexpr std::size_t master_image = 0x8000;
} // namespace binary_offset

static_assert(binary_offset::terminal_card_program == 0x3B40);
static_assert(binary_offset::fill == 0x7944);
static_assert(binary_offset::master_image + kMasterImageSize == kBinaryImageSize);

// The parts of the program memory, in address order, each with the name that every report,
// check and comparison gives it.
enum class BinaryRegionId {
    ax25_card_program,
    terminal_card_program,
    fill,
    channel_mode_table,
    master_program
};

struct BinaryRegion {
    BinaryRegionId id;
    const char* name;
    std::size_t first; // image offset of its first byte
    std::size_t end;   // past its last byte
};

inline constexpr std::array<BinaryRegion, 5> kBinaryRegions = {{
    {BinaryRegionId::ax25_card_program, payload_name(PayloadId::ax25_card_program),
     binary_offset::ax25_card_program, binary_offset::terminal_card_program},
    {BinaryRegionId::terminal_card_program, payload_name(PayloadId::terminal_card_program),
     binary_offset::terminal_card_program, binary_offset::fill},
    {BinaryRegionId::fill, "fill", binary_offset::fill, binary_offset::channel_mode_table},
    {BinaryRegionId::channel_mode_table, "ChannelModeTable", binary_offset::channel_mode_table,
     binary_offset::master_image},
    {BinaryRegionId::master_program, "master program", binary_offset::master_image,
     kBinaryImageSize},
}};

// The region with this id.
constexpr const BinaryRegion& binary_region(BinaryRegionId id) {
    return kBinaryRegions[static_cast<std::size_t>(id)];
}

// The region that holds offset (an offset inside the image).
constexpr const BinaryRegion& region_holding(std::size_t offset) {
    for (const BinaryRegion& region : kBinaryRegions) {
        if (offset < region.end) {
            return region;
        }
    }
    return kBinaryRegions.back();
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kBinaryRegions.size(); ++i) {
            if (static_cast<std::size_t>(kBinaryRegions[i].id) != i ||
                (i > 0 && kBinaryRegions[i].first != kBinaryRegions[i - 1].end)) {
                return false;
            }
        }
        return kBinaryRegions.front().first == 0 && kBinaryRegions.back().end == kBinaryImageSize;
    }(),
    "the regions lie back to back over the whole program memory, in BinaryRegionId order");

using BinaryImage = std::array<std::uint8_t, kBinaryImageSize>;

// The lower half is handed out in pieces of this size, built in a buffer of that size: a run
// writes the program memory without a whole copy of it, since every fresh page of memory costs
// a short run more than one more write does.
inline constexpr std::size_t kBinaryPieceSize = 4096;
static_assert(binary_offset::master_image % kBinaryPieceSize == 0);

// Takes the next piece of the program memory; false ends the handing out.
using PutBinaryPiece = std::function<bool(std::span<const std::uint8_t>)>;

// Hands the program memory to put in order: the lower half (the card programs complemented,
// since the master complements them back as it loads the cards, then the fill and the mode
// table) in pieces of kBinaryPieceSize bytes, then master itself in one piece. False as soon as
// put returns false.
bool put_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                      const PutBinaryPiece& put);

// Lays out the whole program memory in out, as put_binary_image hands it out.
void assemble_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                           BinaryImage& out);

} // namespace rezed
