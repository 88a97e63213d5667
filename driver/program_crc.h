// The 16-bit check value of the program's own file. The table and the fold
// are not a textbook CRC-16: every entry starts from 0xFFFF, and the reflected
// table is folded most-significant byte first. Both must stay exactly so, or
// every stamped executable would be taken for a damaged one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace rezed {

using CrcTable = std::array<std::uint16_t, 256>;

// Builds the 256-entry table from 0xFFFF per entry with the polynomial 0x8408.
CrcTable build_crc_table();

// Folds one byte into the running value, high byte first.
std::uint16_t crc_fold(const CrcTable& table, std::uint16_t value, std::uint8_t byte);

// Folds the covered bytes and then the one byte 0xFF into a running value from 0.
std::uint16_t program_crc(std::span<const std::uint8_t> covered);

} // namespace rezed
