// The checksums an EPROM programmer shows of its buffer after reading a chip or before writing
// one, taken over the node's whole program memory, so the operator can compare at a glance.
#pragma once

#include "image/binary_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace rezed {

struct ImageSums {
    std::uint16_t sum16; // the byte sum modulo 2^16
    std::uint32_t sum32; // the byte sum modulo 2^32
    std::uint32_t crc32; // CRC-32/ISO-HDLC, as zlib computes it
};

// The three checksums of the 65,536 image bytes.
ImageSums image_sums(std::span<const std::uint8_t, kBinaryImageSize> image);

// The CRC-32/ISO-HDLC of any bytes (zlib's crc32): 0xCBF43926 for "123456789".
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

// "Checksums: sum 0x1234 (16-bit), 0x00561234 (32-bit), CRC-32 0x89ABCDEF", without a line end.
std::string image_sums_text(const ImageSums& sums);

} // namespace rezed
