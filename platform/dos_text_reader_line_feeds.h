#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(REZED_BYTEWISE_LINE_FEEDS)
#include <cstring>
#include <emmintrin.h>
#endif

namespace rezed {

inline constexpr char kLineFeed = '\n';
// Bytes searched at once for line feeds: one bit each in a 64-bit mask.
inline constexpr std::size_t kLineFeedChunkSize = 64;

// Bit i set where byte i of the kLineFeedChunkSize bytes at `bytes` is a line feed; one byte a
// step.
inline std::uint64_t line_feeds_bytewise(const char* bytes) {
    std::uint64_t line_feeds = 0;
    for (std::size_t at = 0; at < kLineFeedChunkSize; ++at) {
        line_feeds |= static_cast<std::uint64_t>(bytes[at] == kLineFeed) << at;
    }
    return line_feeds;
}

// What line_feeds_bytewise gives, sixteen bytes a step where the processor has SSE2 (every
// x86-64 has); REZED_BYTEWISE_LINE_FEEDS forces the bytewise way, so that the reader's tests can
// run it here.
inline std::uint64_t line_feeds(const char* bytes) {
#if defined(__SSE2__) && !defined(REZED_BYTEWISE_LINE_FEEDS)
    // A line feed turns into 0xFF under the compare, and the movemask gathers the top bit of each
    // of the sixteen bytes into one bit each.
    const __m128i all_line_feeds = _mm_set1_epi8(kLineFeed);
    std::uint64_t found = 0;
    for (std::size_t at = 0; at < kLineFeedChunkSize; at += sizeof(__m128i)) {
        __m128i sixteen;
        std::memcpy(&sixteen, bytes + at, sizeof sixteen);
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, all_line_feeds));
        found |= static_cast<std::uint64_t>(static_cast<unsigned>(hits)) << at;
    }
    return found;
#else
    return line_feeds_bytewise(bytes);
#endif
}

} // namespace rezed
