/*
 * Takes an assembled image apart at the fixed offsets put_binary_image lays it out by. The master
 * half comes back as a view, valid only while the image lives; the other parts come back as
 * copies.
 */
#include "image/binary_image_file.h"

#include <algorithm>

namespace rezed {

std::span<const std::uint8_t, kMasterImageSize> master_of(const BinaryImage& image) {
    return std::span(image).subspan<binary_offset::master_image, kMasterImageSize>();
}

std::size_t card_program_offset(PayloadId id) {
    // Every id other than ax25_card_program gets the terminal program's offset, 0x3B40.
    return id == PayloadId::ax25_card_program ? binary_offset::ax25_card_program
                                              : binary_offset::terminal_card_program;
}

std::vector<std::uint8_t> card_program_of(const BinaryImage& image, PayloadId id) {
    const std::size_t size =
        id == PayloadId::ax25_card_program ? kAx25CardProgramSize : kTerminalCardProgramSize;
    // For the terminal program the range runs from 0x3B40 up to 0x7944, 15876 bytes.
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(card_program_offset(id));
    std::vector<std::uint8_t> program(size);
    // The master complements every card-program byte it reads back to the supplied value.
    std::transform(first, first + static_cast<std::ptrdiff_t>(size), program.begin(),
                   [](std::uint8_t b) { return static_cast<std::uint8_t>(b ^ 0xFF); });
    return program;
}

ChannelModeTable channel_mode_table_of(const BinaryImage& image) {
    ChannelModeTable table;
    std::copy_n(image.begin() + binary_offset::channel_mode_table, table.size(), table.begin());
    return table;
}

BlockCopy::BlockCopy(const BinaryImage& image) {
    // The block opens the master image, so these are image bytes 0x8000 to 0x812B.
    std::copy_n(master_of(image).begin(), bytes.size(), bytes.begin());
}

} // namespace rezed
