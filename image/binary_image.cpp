#include "image/binary_image.h"

#include <algorithm>
#include <cstring>

namespace rezed {

namespace {

// One stretch of the lower half: each byte is the source's byte XOR mask, or mask alone where
// there is no source (the fill).
struct LowerStretch {
    const std::uint8_t* source;
    std::size_t size;
    std::uint8_t mask;
};

constexpr std::uint8_t kComplemented = 0xFF;
constexpr std::uint8_t kAsItIs = 0x00;

static_assert(binary_offset::terminal_card_program - binary_offset::ax25_card_program ==
              kAx25CardProgramSize);
static_assert(binary_offset::fill - binary_offset::terminal_card_program ==
              kTerminalCardProgramSize);
static_assert(binary_offset::channel_mode_table + kChannelCount == binary_offset::master_image);

// Copies count bytes from source to out, each XOR mask. Every run passes 32 KB through here, so
// it goes eight bytes a step: a byte loop of unknown length is not vectorised at -O2.
void copy_masked(const std::uint8_t* source, std::size_t count, std::uint8_t mask,
                 std::uint8_t* out) {
    const std::uint64_t wide_mask = 0x0101010101010101ull * mask;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, source + i, sizeof word);
        word ^= wide_mask;
        std::memcpy(out + i, &word, sizeof word);
    }
    for (; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(source[i] ^ mask);
    }
}

// Fills piece from stretch, from done on, as far as either goes; the bytes taken.
std::size_t fill_piece(const LowerStretch& stretch, std::size_t done,
                       std::span<std::uint8_t> piece) {
    const std::size_t count = std::min(stretch.size - done, piece.size());
    if (stretch.source == nullptr) {
        std::fill_n(piece.begin(), count, stretch.mask);
    } else {
        copy_masked(stretch.source + done, count, stretch.mask, piece.data());
    }
    return count;
}

} // namespace

bool put_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                      const PutBinaryPiece& put) {
    const LowerStretch lower_half[] = {
        {Ax25CardProgram.data(), Ax25CardProgram.size(), kComplemented},
        {TerminalCardProgram.data(), TerminalCardProgram.size(), kComplemented},
        {nullptr, binary_offset::channel_mode_table - binary_offset::fill, kErasedByte},
        {channel_mode_table.data(), channel_mode_table.size(), kAsItIs},
    };
    std::array<std::uint8_t, kBinaryPieceSize> piece;
    std::size_t filled = 0;
    for (const LowerStretch& stretch : lower_half) {
        for (std::size_t done = 0; done < stretch.size;) {
            const std::size_t taken = fill_piece(stretch, done, std::span(piece).subspan(filled));
            done += taken;
            filled += taken;
            if (filled == piece.size()) {
                if (!put(piece)) {
                    return false;
                }
                filled = 0;
            }
        }
    }
    return put(master);
}

void assemble_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                           BinaryImage& out) {
    std::size_t at = 0;
    put_binary_image(master, channel_mode_table, [&](std::span<const std::uint8_t> piece) {
        std::copy(piece.begin(), piece.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += piece.size();
        return true;
    });
}

} // namespace rezed
