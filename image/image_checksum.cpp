#include "image/image_checksum.h"

#include "platform/byte_order.h"

#include <numeric>

namespace rezed {

namespace {

std::uint16_t sum_bytes(const MasterImage& image, std::size_t begin, std::size_t end) {
    return static_cast<std::uint16_t>(
        std::accumulate(image.begin() + begin, image.begin() + end, 0u));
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
