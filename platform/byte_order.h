// The node's 6809 stores 16-bit words high byte first; the one exception
// (channel_flags) goes through the little-endian pair. Every multi-byte field
// of the output is read and written through these helpers, never by casting.
#pragma once

#include <cstdint>

namespace rezed {

// Reads the 16-bit word stored high byte first at p.
inline std::uint16_t load_be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Stores v at p, high byte first.
inline void store_be16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

// Reads the 16-bit word stored low byte first at p.
inline std::uint16_t load_le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Stores v at p, low byte first.
inline void store_le16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace rezed
