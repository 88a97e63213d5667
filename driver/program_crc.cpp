#include "driver/program_crc.h"

#include <cstddef>

namespace rezed {

namespace {

constexpr std::uint16_t kPolynomial = 0x8408; // 0x1021 bit-reversed
constexpr std::uint16_t kEntryStart = 0xFFFF;
// The scan reads one byte past the end and folds the end-of-file value as a byte.
constexpr std::uint8_t kEndOfFileByte = 0xFF;

// The check runs over the whole executable at every start, so it takes eight bytes a step.
// Folding is affine over GF(2): every entry is a linear function of its index XOR entry 0. The
// value after eight folds from 0 is therefore the XOR of one entry per byte position (that
// byte's effect alone) and the value of eight zero bytes; a running value other than 0 enters
// through the first two bytes, which its high and low byte meet in the fold.
constexpr std::size_t kSliceBytes = 8;

struct SliceTables {
    std::array<CrcTable, kSliceBytes> at; // at[k][x]: effect of byte x at position k
    std::uint16_t zeros;                  // value of kSliceBytes zero bytes folded from 0
};

std::uint16_t fold_slice(const CrcTable& table,
                         const std::array<std::uint8_t, kSliceBytes>& bytes) {
    std::uint16_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = crc_fold(table, value, byte);
    }
    return value;
}

SliceTables build_slice_tables(const CrcTable& table) {
    SliceTables slices{};
    std::array<std::uint8_t, kSliceBytes> bytes{};
    slices.zeros = fold_slice(table, bytes);
    for (std::size_t k = 0; k < kSliceBytes; ++k) {
        for (unsigned x = 0; x < 256; ++x) {
            bytes[k] = static_cast<std::uint8_t>(x);
            slices.at[k][x] = static_cast<std::uint16_t>(fold_slice(table, bytes) ^ slices.zeros);
        }
        bytes[k] = 0;
    }
    return slices;
}

std::uint16_t fold_slices(const SliceTables& slices, std::uint16_t value, const std::uint8_t* p) {
    std::uint16_t next = slices.zeros;
    next ^= slices.at[0][p[0] ^ (value >> 8)];
    next ^= slices.at[1][p[1] ^ (value & 0xFF)];
    for (std::size_t k = 2; k < kSliceBytes; ++k) {
        next ^= slices.at[k][p[k]];
    }
    return next;
}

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
    const SliceTables slices = build_slice_tables(table);
    std::uint16_t value = 0;
    std::size_t at = 0;
    for (; covered.size() - at >= kSliceBytes; at += kSliceBytes) {
        value = fold_slices(slices, value, covered.data() + at);
    }
    for (; at < covered.size(); ++at) {
        value = crc_fold(table, value, covered[at]);
    }
    return crc_fold(table, value, kEndOfFileByte);
}

} // namespace rezed
