// Where the expected check value lives in the executable. A DOS executable
// keeps it in the free checksum word of its MZ header; an ELF header has
// no such free field (offset 18 is e_machine, and the loader refuses non-zero
// identification padding), so the value is a trailer appended behind the last
// byte of the linked file, where the loader and the binutils never look.
// Moving the stamp to another place or format means changing only this file
// and its .cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rezed {

// Bytes of the trailer; the value is stored low byte first. Everything in front
// of the trailer, from offset 0, is covered.
inline constexpr std::size_t kStampSize = 2;

struct StampedImage {
    std::span<const std::uint8_t> covered; // the bytes the check value is computed over
    std::uint16_t expected;                // the value the stamp says they must give
};

// Splits a file image into covered bytes and stamp; nothing when too short to hold one.
std::optional<StampedImage> split_stamped_image(std::span<const std::uint8_t> image);

// True when the image holds a stamp and it matches the covered bytes.
bool stamp_matches(std::span<const std::uint8_t> image);

// Adds the stamp for the image as it stands, so that the whole becomes covered.
void add_stamp(std::vector<std::uint8_t>& image);

enum class StampOutcome { stamped, already_stamped, not_read, not_written };

// Stamps the built executable at path, or leaves it untouched when its stamp already matches.
StampOutcome stamp_file(const char* path);

} // namespace rezed
