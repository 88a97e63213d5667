// Whole files in memory, for the program-file check and the stamping tool.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace rezed {

// Reads from the current position to the end in large blocks; nothing on a read error.
std::optional<std::vector<std::uint8_t>> read_file_image(std::FILE* file);

} // namespace rezed
