#include "image/binary_image.h"

#include <algorithm>

namespace rezed {

namespace {

template <std::size_t N>
void place_complemented(const std::array<std::uint8_t, N>& program, BinaryImage& out,
                        std::size_t offset) {
    std::transform(program.begin(), program.end(), out.begin() + offset,
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
}

} // namespace

void assemble_binary_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                           BinaryImage& out) {
    place_complemented(Ax25CardProgram, out, binary_offset::ax25_card_program);
    place_complemented(TerminalCardProgram, out, binary_offset::terminal_card_program);
    std::fill(out.begin() + binary_offset::fill, out.begin() + binary_offset::channel_mode_table,
              kErasedByte);
    std::copy(channel_mode_table.begin(), channel_mode_table.end(),
              out.begin() + binary_offset::channel_mode_table);
    std::copy(master.begin(), master.end(), out.begin() + binary_offset::master_image);
}

} // namespace rezed
