#include "image/image_sums.h"

#include "platform/text_format.h"

#include <climits>
#include <zlib.h>

namespace rezed {

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes its length as a uInt: a span longer than that goes in steps.
    while (!bytes.empty()) {
        const std::size_t step = std::min<std::size_t>(bytes.size(), UINT_MAX);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(step));
        bytes = bytes.subspan(step);
    }
    return static_cast<std::uint32_t>(crc);
}

ImageSums image_sums(std::span<const std::uint8_t, kBinaryImageSize> image) {
    std::uint32_t sum = 0;
    for (std::uint8_t byte : image) {
        sum += byte;
    }
    return {static_cast<std::uint16_t>(sum), sum, crc32_of(image)};
}

std::string image_sums_text(const ImageSums& sums) {
    return format_text("Checksums: sum 0x%04X (16-bit), 0x%08X (32-bit), CRC-32 0x%08X",
                       sums.sum16, sums.sum32, sums.crc32);
}

} // namespace rezed
