// Images as rezed writes them, made in memory for the fuzz targets that read images.
#pragma once

#include "image/binary_image.h"

#include <memory>
#include <string_view>

namespace rezed {

// The image a run of rezed would write for text, or nullptr when text has an error.
std::unique_ptr<BinaryImage> compiled_image(std::string_view text);

} // namespace rezed
