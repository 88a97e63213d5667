#include "image/placed_output.h"

namespace rezed {

bool write_placed_output(Console& console, OutputFile& file, std::span<const std::uint8_t> bytes) {
    // A failed write still goes through complete(), which removes the new file at once.
    const bool written = file.write(bytes);
    if (file.complete() && written && file.place(Placing::replace)) {
        return true;
    }
    console_printf(console, "\n\aFile write error\n");
    if (file.stranded_temporary()) {
        console_printf(console, "Temporary file \"%s\" could not be removed\n",
                       file.stranded_temporary()->c_str());
    }
    return false;
}

} // namespace rezed
