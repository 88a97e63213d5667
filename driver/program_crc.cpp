#include "driver/program_crc.h"

#include <cstddef>

namespace rezed {

namespace {

constexpr std::uint16_t kPolynomial = 0x8408; // 0x1021 bit-reversed
constexpr std::uint16_t kEntryStart = 0xFFFF;
// The scan reads one byte past the end and folds the end-of-file value as a byte.
constexpr std::uint8_t kEndOfFileByte = 0xFF;

// The check runs over the whole executable at every start, so it takes sixteen bytes a step.
// Folding is affine over GF(2): every entry is a linear function of its index XOR entry 0. The
// value after sixteen folds from 0 is therefore the XOR of one entry per byte position (that
// byte's effect alone) and the value of sixteen zero bytes; a running value other than 0 enters
// through the first two bytes, which its high and low byte meet in the fold.
constexpr std::size_t kSliceBytes = 16;

struct SliceTables {
    std::array<CrcTable, kSliceBytes> at; // at[k][x]: effect of byte x at position k
    std::uint16_t zeros;                  // value of kSliceBytes zero bytes folded from 0
};

// The table as build_crc_table gives it, computed when the program is built.
constexpr CrcTable make_crc_table() {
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

constexpr std::uint16_t fold(const CrcTable& table, std::uint16_t value, std::uint8_t byte) {
    return static_cast<std::uint16_t>((value << 8) ^ table[(value >> 8) ^ byte]);
}

// A byte's effect on the value, carried through the fold of one more byte: the fold without
// its constant part, entry 0.
constexpr std::uint16_t carry_effect(const CrcTable& table, std::uint16_t effect) {
    return static_cast<std::uint16_t>((effect << 8) ^ table[effect >> 8] ^ table[0]);
}

constexpr SliceTables build_slice_tables(const CrcTable& table) {
    SliceTables slices{};
    for (unsigned x = 0; x < 256; ++x) {
        slices.at[kSliceBytes - 1][x] = static_cast<std::uint16_t>(table[x] ^ table[0]);
        for (std::size_t k = kSliceBytes - 1; k > 0; --k) {
            slices.at[k - 1][x] = carry_effect(table, slices.at[k][x]);
        }
    }
    for (std::size_t k = 0; k < kSliceBytes; ++k) {
        slices.zeros = fold(table, slices.zeros, 0);
    }
    return slices;
}

// Both are made when the program is built: every start checks the file, and building the slices
// there cost a tenth of the check.
constexpr CrcTable kTable = make_crc_table();
constexpr SliceTables kSlices = build_slice_tables(kTable);

// The look-ups of bytes 2 onwards do not wait for the value of the step before, so they are
// combined first and only the first two wait for it.
std::uint16_t fold_slices(const SliceTables& slices, std::uint16_t value, const std::uint8_t* p) {
    unsigned rest = slices.zeros;
#pragma GCC unroll 16
    for (std::size_t k = 2; k < kSliceBytes; ++k) {
        rest ^= slices.at[k][p[k]];
    }
    return static_cast<std::uint16_t>(
        (slices.at[0][p[0] ^ (value >> 8)] ^ slices.at[1][p[1] ^ (value & 0xFF)]) ^ rest);
}

} // namespace

CrcTable build_crc_table() {
    return kTable;
}

std::uint16_t crc_fold(const CrcTable& table, std::uint16_t value, std::uint8_t byte) {
    return fold(table, value, byte);
}

std::uint16_t program_crc(std::span<const std::uint8_t> covered) {
    std::uint16_t value = 0;
    std::size_t at = 0;
    for (; covered.size() - at >= kSliceBytes; at += kSliceBytes) {
        value = fold_slices(kSlices, value, covered.data() + at);
    }
    for (; at < covered.size(); ++at) {
        value = fold(kTable, value, covered[at]);
    }
    return fold(kTable, value, kEndOfFileByte);
}

} // namespace rezed
