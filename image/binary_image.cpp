#include "image/binary_image.h"

#include <algorithm>
#include <memory>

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
              kFillByte);
    std::copy(channel_mode_table.begin(), channel_mode_table.end(),
              out.begin() + binary_offset::channel_mode_table);
    std::copy(master.begin(), master.end(), out.begin() + binary_offset::master_image);
}

namespace {

// One checked write of the assembled image, whatever the output is.
template <typename Output>
bool write_assembled(Console& console, Output& output, const MasterImage& master,
                     const ChannelModeTable& channel_mode_table) {
    // Assembled whole first, so that one checked write covers every byte,
    // the card programs as much as the master.
    const auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, channel_mode_table, *image);
    if (!output.write(*image) || !output.commit()) {
        console_printf(console, "\n\aFile write error\n");
        return false;
    }
    console_progress(console, " OK!");
    return true;
}

} // namespace

bool write_binary_image(Console& console, OutputFile& file, const MasterImage& master,
                        const ChannelModeTable& channel_mode_table) {
    return write_assembled(console, file, master, channel_mode_table);
}

bool write_binary_image(Console& console, StreamOutput& stream, const MasterImage& master,
                        const ChannelModeTable& channel_mode_table) {
    return write_assembled(console, stream, master, channel_mode_table);
}

} // namespace rezed
