/*
 * Builds by hand the bytes a run is expected to produce: the default configuration block, and the
 * whole 65,536-byte image around a given block. The card programs and the mode table fill the
 * lower 32 KiB, the master image with its checksum the upper.
 */
#include "tests/support/expected_block.h"

#include "payload/payload_set.h"

#include <algorithm>

namespace rezed::test {

void put(BlockBytes& block, std::size_t offset, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), block.begin() + offset);
}

BlockBytes default_block(std::span<const std::uint8_t> supplied, std::uint8_t compress,
                         std::string_view call) {
    BlockBytes b;
    std::copy(supplied.begin(), supplied.begin() + b.size(), b.begin());
    put(b, 0, call);      // mycall from the file name, SSID byte included
    b[8] = 0, b[9] = 15;  // ssid_low, ssid_high
    b[12] = 0, b[13] = 0; // io_bits
    b[14] = compress;     // compress
    b[15] = 0, b[16] = 0; // infobox_timeout, master_speed
    b[17] = 0;            // mail_call undefined
    for (int ch = 0; ch < 16; ++ch) {
        b[40 + ch] = 25;                           // channel_txd
        // The word 0x8000 is stored as 00 80. Channel 15 takes bytes 86 and 87, just before the
        // baud words at 88.
        b[56 + 2 * ch] = 0, b[57 + 2 * ch] = 0x80; // channel_flags: undefined, low byte first
        b[88 + 2 * ch] = 0, b[89 + 2 * ch] = 0;    // channel_baud
    }
    for (int row = 0; row < 20; ++row) {
        // Rows are nine bytes long and only the first byte of each is set. Row 19 starts at 291
        // and ends at 299, the block's last byte.
        b[120 + 9 * row] = 0; // link row free
    }
    return b;
}

std::uint16_t sum_of(const std::string& bytes, std::size_t begin, std::size_t end) {
    unsigned sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // Where char is signed, 0xFF would otherwise be added as -1.
        sum += static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<std::uint16_t>(sum);
}

std::string expected_binary(const std::array<std::uint8_t, 32768>& supplied,
                            const BlockBytes& block, const std::array<std::uint8_t, 16>& table) {
    std::string out;
    for (const std::uint8_t byte : Ax25CardProgram) {
        out += static_cast<char>(~byte);
    }
    for (const std::uint8_t byte : TerminalCardProgram) {
        out += static_cast<char>(~byte);
    }
    // The fill stops at 0x7FF0 so that the 16 table bytes end at 0x8000, where the master begins.
    out.append(0x7FF0 - out.size(), '\xFF');
    out.append(table.begin(), table.end());
    std::string master(supplied.begin(), supplied.end());
    std::copy(block.begin(), block.end(), master.begin());
    // Summed after the block is in place, because its bytes count. The 256 bytes from 0x7E00 and
    // everything from the checksum slot on are left out.
    const std::uint16_t sum =
        static_cast<std::uint16_t>(sum_of(master, 0, 0x7E00) + sum_of(master, 0x7F00, 0x7FFC));
    // High byte first, unlike the block's flag words: 0x1234 is stored as 12 34.
    master[0x7FFC] = static_cast<char>(sum >> 8);
    master[0x7FFD] = static_cast<char>(sum & 0xFF);
    return out + master;
}

} // namespace rezed::test
