// The last steps of every output the run writes: the bytes, the flush to disk and the name.
#pragma once

#include "platform/console.h"
#include "platform/output_file.h"

#include <cstdint>
#include <span>

namespace rezed {

// Writes bytes as the whole of file and puts it in place of its target; on failure prints
// "\n\aFile write error\n" (and names a temporary that could not be removed) and returns false.
bool write_placed_output(Console& console, OutputFile& file, std::span<const std::uint8_t> bytes);

} // namespace rezed
