#include "driver/file_image.h"

#include <cstddef>

namespace rezed {

namespace {

constexpr std::size_t kReadBlockSize = 64 * 1024;

} // namespace

std::optional<std::vector<std::uint8_t>> read_file_image(std::FILE* file) {
    std::vector<std::uint8_t> image;
    std::size_t got = kReadBlockSize;
    while (got == kReadBlockSize) {
        const std::size_t old_size = image.size();
        image.resize(old_size + kReadBlockSize);
        got = std::fread(image.data() + old_size, 1, kReadBlockSize, file);
        image.resize(old_size + got);
    }
    if (std::ferror(file)) {
        return std::nullopt;
    }
    return image;
}

} // namespace rezed
