// What differs between two images of the program memory, in the list report's terms: each
// configuration value that differs, each program region that differs, then the mode table. Two
// images give no line exactly when they are equal byte for byte.
#pragma once

#include "image/binary_image.h"
#include "image/master_identification.h"

#include <string>
#include <vector>

namespace rezed {

// One image with the variant whose configuration area it has.
struct DiffSide {
    const BinaryImage& image;
    MasterVariant layout;
};

// The lines, each without a line end, in the report's order: "master program: NormalImage ->
// SoloImage", "channel 2 baud: 1200 -> 9600", "link row 3: QX1XYZ-2 P1 # -> (none)", then
// "Ax25CardProgram 0x0000-0x3B3F: 3 bytes differ, the first at 0x0010", then
// "channel 5 card program: AX25 -> TNC Emulation".
std::vector<std::string> diff_images(const DiffSide& old_side, const DiffSide& new_side);

} // namespace rezed
