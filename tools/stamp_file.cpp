#include "tools/stamp_file.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "driver/file_image.h"
#include "driver/program_stamp.h"

namespace rezed {

namespace {

bool write_whole_file(const char* path, const std::vector<std::uint8_t>& image) {
    // Rewriting in place keeps the file's mode, so the executable stays executable.
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    return (std::fclose(file) == 0) && written;
}

} // namespace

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
    return write_whole_file(path, *image) ? StampOutcome::stamped : StampOutcome::not_written;
}

} // namespace rezed
