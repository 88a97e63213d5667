// The node's whole 64 KB program memory as the EPROM programmer takes it:
// the lower half holds the two card programs and the table that says which
// card gets which; the upper half is the master's program.
#pragma once

#include "image/master_images.h"

#include <array>
#include <cstddef>
#include <cstdint>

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

using BinaryImage = std::array<std::uint8_t, kBinaryImageSize>;

// Lays out the program memory: the card programs complemented (the master
// complements them back as it loads the cards), the fill, the mode table and
// master as they are.
void assemble_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                           BinaryImage& out);

} // namespace rezed
