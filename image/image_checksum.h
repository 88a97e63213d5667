// The word by which the master knows its program is intact: at every reset it
// sums its own image and starts over while the sum differs from this word.
#pragma once

#include "image/master_images.h"

#include <cstdint>

namespace rezed {

// Sum modulo 65,536 of the image's bytes, leaving out the I/O window, the
// checksum slot itself and the reset vector, as the master sums them.
std::uint16_t master_image_sum(const MasterImage& image);

// Stores master_image_sum of image in its checksum slot, high byte first.
void compute_image_checksum(MasterImage& image);

} // namespace rezed
