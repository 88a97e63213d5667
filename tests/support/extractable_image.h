// Images that rezed-inspect --extract gives programs back from: an image compiled by the built
// rezed, with the stand-in node programs replaced by programs that look like an operator's own.
#pragma once

#include "payload/payload_set.h"
#include "tests/support/scratch_dir.h"

#include <cstddef>
#include <string>

namespace rezed::test {

inline constexpr std::size_t kMaster = 0x8000;       // the master image in the binary image
inline constexpr std::size_t kChecksumSlot = 0x7FFC; // in a master image, two bytes
inline constexpr std::size_t kTerminalAt = 0x3B40;   // the terminal card program

// The shipped stand-in of the program with this id, as payload/ holds it.
std::string shipped(PayloadId id);

// A stand-in with its marker overwritten, so that nothing tells it from a real program; a card
// program gets its record sums made right again. No build carries it: the operator-like programs
// of a test build have another text there.
std::string look_real(PayloadId id);

// Every byte of bytes complemented, as the image holds a card program.
std::string complemented(const std::string& bytes);

// Stores the master image's checksum of image (a whole binary image) in its slot.
void store_checksum(std::string& image);

struct ProgramSet {
    std::string ax25;
    std::string terminal;
    std::string master;
};

// The image the compiler would have written from text with these programs: the compiled
// configuration block (all the compiler writes in the master) placed into the set's master, the
// set's card programs in the lower half. Compiles text as NODE.PAR in dir.
std::string image_made_with(const ScratchDir& dir, const std::string& text, bool solo,
                            const ProgramSet& set);

} // namespace rezed::test
