#include "driver/program_crc.h"

#include <cstddef>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/platform/x86.h>)
// The C library's header names its truth type as C does; C++ knows the same type as bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#include <tmmintrin.h>
#define REZED_CRC_IN_LANES 1
#endif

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

#ifdef REZED_CRC_IN_LANES
// Where the processor has byte shuffles (SSSE3), most of the file is folded sixteen lanes at a
// time, exactly as one byte at a time. Lane j takes the bytes j, j + 16, j + 32 and so on, and
// folds each into its value as the sixteen bytes from it to the next one would: the lanes' values
// are then combined as sixteen bytes folded one after another are. Both steps are the affine fold
// taken apart: a byte's effect is split into those of its two nibbles, each looked up in a table
// of sixteen entries, one shuffle for the low bytes of the entries and one for the high bytes.
constexpr std::size_t kLanes = 16;
constexpr std::size_t kRowsPerStep = 4; // sixteen-byte rows folded into the lanes at a time
constexpr std::size_t kStepBytes = kLanes * kRowsPerStep;

// Sixteen 16-bit values as two shuffle tables: their low bytes and their high bytes.
struct NibbleTable {
    std::array<std::uint8_t, 16> low;
    std::array<std::uint8_t, 16> high;
};

struct LaneTables {
    // Row r of a step: the effect of a byte with low nibble x (the fold's constant part in it),
    // or with high nibble x, carried through the rows of the step after it.
    std::array<NibbleTable, kRowsPerStep> row_low;
    std::array<NibbleTable, kRowsPerStep> row_high;
    // A lane's value with only nibble q, x, carried through a whole step.
    std::array<NibbleTable, 4> carried;
};

constexpr std::uint16_t carried_through(const CrcTable& table, std::uint16_t effect,
                                        std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        effect = carry_effect(table, effect);
    }
    return effect;
}

constexpr void set_entry(NibbleTable& nibbles, unsigned x, std::uint16_t value) {
    nibbles.low[x] = static_cast<std::uint8_t>(value);
    nibbles.high[x] = static_cast<std::uint8_t>(value >> 8);
}

constexpr LaneTables build_lane_tables(const CrcTable& table) {
    LaneTables lanes{};
    for (unsigned x = 0; x < 16; ++x) {
        for (std::size_t row = 0; row < kRowsPerStep; ++row) {
            const std::size_t after = kLanes * (kRowsPerStep - 1 - row);
            set_entry(lanes.row_low[row], x, carried_through(table, table[x], after));
            set_entry(lanes.row_high[row], x,
                      carried_through(table, table[x << 4] ^ table[0], after));
        }
        for (unsigned q = 0; q < 4; ++q) {
            set_entry(lanes.carried[q], x,
                      carried_through(table, static_cast<std::uint16_t>(x << (4 * q)), kStepBytes));
        }
    }
    return lanes;
}

constexpr LaneTables kLaneTables = build_lane_tables(kTable);

struct LaneValues {
    __m128i low;
    __m128i high;
};

[[gnu::target("ssse3")]] inline __m128i low_nibbles(__m128i bytes) {
    return _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
}

[[gnu::target("ssse3")]] inline __m128i high_nibbles(__m128i bytes) {
    return _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
}

[[gnu::target("ssse3")]] inline __m128i look_up(const std::array<std::uint8_t, 16>& table,
                                                __m128i nibbles) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())),
                            nibbles);
}

[[gnu::target("ssse3")]] inline void add_entries(LaneValues& into, const NibbleTable& table,
                                                 __m128i nibbles) {
    into.low = _mm_xor_si128(into.low, look_up(table.low, nibbles));
    into.high = _mm_xor_si128(into.high, look_up(table.high, nibbles));
}

// The value of the first steps * kStepBytes bytes at p, folded from 0.
[[gnu::target("ssse3")]] std::uint16_t fold_in_lanes(const std::uint8_t* p, std::size_t steps) {
    const LaneTables& tables = kLaneTables;
    LaneValues lanes{_mm_setzero_si128(), _mm_setzero_si128()};
    for (std::size_t step = 0; step < steps; ++step, p += kStepBytes) {
        LaneValues next{_mm_setzero_si128(), _mm_setzero_si128()};
        add_entries(next, tables.carried[0], low_nibbles(lanes.low));
        add_entries(next, tables.carried[1], high_nibbles(lanes.low));
        add_entries(next, tables.carried[2], low_nibbles(lanes.high));
        add_entries(next, tables.carried[3], high_nibbles(lanes.high));
        for (std::size_t row = 0; row < kRowsPerStep; ++row) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + row * kLanes));
            add_entries(next, tables.row_low[row], low_nibbles(bytes));
            add_entries(next, tables.row_high[row], high_nibbles(bytes));
        }
        lanes = next;
    }
    std::array<std::uint8_t, kLanes> low;
    std::array<std::uint8_t, kLanes> high;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low.data()), lanes.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high.data()), lanes.high);
    // Lane j's value stands for the fold up to its last byte, 15 - j bytes before the end.
    std::uint16_t value = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        value =
            static_cast<std::uint16_t>(carry_effect(kTable, value) ^ low[lane] ^ (high[lane] << 8));
    }
    return value;
}
#endif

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
#ifdef REZED_CRC_IN_LANES
    // The C library asked the processor what it offers before the program started. Asking again
    // (the compiler's own test does, at every start) costs a virtual machine more than the lanes
    // save, each question being trapped.
    if (covered.size() >= kStepBytes && CPU_FEATURE_ACTIVE(SSSE3)) {
        const std::size_t steps = covered.size() / kStepBytes;
        value = fold_in_lanes(covered.data(), steps);
        at = steps * kStepBytes;
    }
#endif
    for (; covered.size() - at >= kSliceBytes; at += kSliceBytes) {
        value = fold_slices(kSlices, value, covered.data() + at);
    }
    for (; at < covered.size(); ++at) {
        value = fold(kTable, value, covered[at]);
    }
    return fold(kTable, value, kEndOfFileByte);
}

} // namespace rezed
