#include "driver/program_stamp.h"

#include "driver/program_crc.h"
#include "platform/byte_order.h"
#include "platform/file_image.h"

namespace rezed {

std::optional<StampedImage> split_stamped_image(std::span<const std::uint8_t> image) {
    if (image.size() < kStampSize) {
        return std::nullopt;
    }
    const std::size_t stamp_offset = image.size() - kStampSize;
    return StampedImage{image.first(stamp_offset), load_le16(image.data() + stamp_offset)};
}

bool stamp_matches(std::span<const std::uint8_t> image) {
    const std::optional<StampedImage> stamped = split_stamped_image(image);
    return stamped && program_crc(stamped->covered) == stamped->expected;
}

void add_stamp(std::vector<std::uint8_t>& image) {
    const std::uint16_t value = program_crc(image);
    image.resize(image.size() + kStampSize);
    store_le16(image.data() + image.size() - kStampSize, value);
}

StampOutcome stamp_file(const char* path) {
    std::optional<std::vector<std::uint8_t>> image = read_whole_file(path);
    if (!image) {
        return StampOutcome::not_read;
    }
    // A matching stamp is left alone: a second run, or the re-stamp at install
    // time of a file installed unchanged, must not grow the file.
    if (stamp_matches(*image)) {
        return StampOutcome::already_stamped;
    }
    add_stamp(*image);
    // Rewriting in place keeps the file's mode, so the executable stays executable.
    return write_whole_file(path, *image) ? StampOutcome::stamped : StampOutcome::not_written;
}

} // namespace rezed
