// What rezed-net takes from the image reader: whether 65,536 bytes are an
// image the compiler wrote, and its configuration.
#pragma once

#include "image/binary_image.h"
#include "net/node.h"

#include <optional>
#include <string>

namespace rezed {

// Why image is not one the compiler writes (its card programs' load records
// broken), or nullopt when the image reader recognises it.
std::optional<std::string> image_fault(const BinaryImage& image);

// Fills node from the image's configuration block; the master variant
// decides which link rows and channels count.
void take_image(Node& node, const BinaryImage& image);

} // namespace rezed
