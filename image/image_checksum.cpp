#include "image/image_checksum.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <cstring>

namespace rezed {

namespace {

// Every run sums 32 KB: eight bytes a step, each word's even and odd bytes added into four 16-bit
// lanes of one 64-bit total. A step adds at most 2 * 255 to a lane, so a lane cannot carry into
// the next within kWordsPerRound steps; the lanes are added up after each round.
constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
constexpr std::size_t kWordsPerRound = 128;
static_assert(kWordsPerRound * 2 * 0xFF <= 0xFFFF);

unsigned sum_lanes(std::uint64_t lanes) {
    return static_cast<unsigned>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) +
                                 ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
}

// The sum of the bytes as unsigned numbers, modulo 2^32: only its low 16 bits are kept.
unsigned sum_bytes(const MasterImage& image, std::size_t begin, std::size_t end) {
    const std::uint8_t* p = image.data() + begin;
    std::size_t left = end - begin;
    unsigned sum = 0;
    while (left >= sizeof(std::uint64_t)) {
        const std::size_t words = std::min(kWordsPerRound, left / sizeof(std::uint64_t));
        std::uint64_t lanes = 0;
        for (std::size_t i = 0; i < words; ++i, p += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        sum += sum_lanes(lanes);
        left -= words * sizeof(std::uint64_t);
    }
    for (; left > 0; --left) {
        sum += *p++;
    }
    return sum;
}

} // namespace

std::uint16_t master_image_sum(const MasterImage& image) {
    return static_cast<std::uint16_t>(
        sum_bytes(image, 0, master_offset::io_window) +
        sum_bytes(image, master_offset::io_window_end, master_offset::image_checksum));
}

void compute_image_checksum(MasterImage& image) {
    store_be16(image.data() + master_offset::image_checksum, master_image_sum(image));
}

} // namespace rezed
