// The node's whole 64 KB program memory as the EPROM programmer takes it:
// the lower half holds the two card programs and the table that says which
// card gets which; the upper half is the master's program.
#pragma once

#include "image/master_images.h"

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
