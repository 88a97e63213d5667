#include "driver/program_crc.h"

namespace rezed {

namespace {

constexpr std::uint16_t kPolynomial = 0x8408; // 0x1021 bit-reversed
constexpr std::uint16_t kEntryStart = 0xFFFF;
// The scan reads one byte past the end and folds the end-of-file value as a byte.
constexpr std::uint8_t kEndOfFileByte = 0xFF;

} // namespace

CrcTable build_crc_table() {
    CrcTable table{};
    for (unsigned index = 0; index < table.size(); ++index) {
        std::uint16_t r = kEntryStart;
        unsigned v = index;
        for (int bit = 0; bit < 8; ++bit) {
            r = ((v ^ r) & 1) ? static_cast<std::uint16_t>((r >> 1) ^ kPolynomial)
                              : static_cast<std::uint16_t>(r >> 1);
            v >>= 1;
        }
        table[index] = r;
    }
    return table;
}

std::uint16_t crc_fold(const CrcTable& table, std::uint16_t value, std::uint8_t byte) {
    return static_cast<std::uint16_t>((value << 8) ^ table[(value >> 8) ^ byte]);
}

std::uint16_t program_crc(std::span<const std::uint8_t> covered) {
    const CrcTable table = build_crc_table();
    std::uint16_t value = 0;
    for (std::uint8_t byte : covered) {
        value = crc_fold(table, value, byte);
    }
    return crc_fold(table, value, kEndOfFileByte);
}

} // namespace rezed
