/*
 * Makes binary images that hold chosen programs. The built compiler first writes an ordinary image
 * from the given text; the card programs and the master's code are then overwritten in place, and
 * the checksum is computed anew. Each replacement is as long as what it replaces, so the offsets
 * of the later parts stay valid.
 */
#include "tests/support/extractable_image.h"

#include "payload/payload_checks.h"
#include "tests/support/run_process.h"
#include "tests/support/test_texts.h"
#include "tools/operator_like_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace rezed::test {

std::string shipped(PayloadId id) {
    return read_source_file("payload/" + std::string(payload_shape(id).name) +
                            std::string(kPayloadFileSuffix));
}

namespace {

std::uint8_t at(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

} // namespace

std::string look_real(PayloadId id) {
    const std::string bytes = shipped(id);
    const std::vector<std::uint8_t> program = operator_like_program(
        payload_shape(id), std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
        "OTHER PROGRAMS THAN ANY BUILD CARRIES");
    // Makes sure that the program really differs from the shipped one, without which a test could
    // not tell the two apart.
    EXPECT_FALSE(std::equal(program.begin(), program.end(), bytes.begin(), bytes.end()));
    return std::string(program.begin(), program.end());
}

std::string complemented(const std::string& bytes) {
    std::string out = bytes;
    for (char& c : out) {
        c = static_cast<char>(~c);
    }
    return out;
}

void store_checksum(std::string& image) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kChecksumSlot; ++i) {
        // Leaves out the 256 bytes from 0x7E00 to 0x7EFF, as expected_binary does, and the loop
        // ends before the slot itself.
        if (i < 0x7E00 || i >= 0x7F00) {
            sum += at(image, kMaster + i);
        }
    }
    image[kMaster + kChecksumSlot] = static_cast<char>((sum >> 8) & 0xFF);
    image[kMaster + kChecksumSlot + 1] = static_cast<char>(sum & 0xFF);
}

std::string image_made_with(const ScratchDir& dir, const std::string& text, bool solo,
                            const ProgramSet& set) {
    EXPECT_TRUE(dir.write_file("NODE.PAR", text));
    const ProcessResult run = run_process({REZED_EXE, "NODE.PAR"}, {.working_dir = dir.path()});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    std::string image = dir.read_file("NODE.BIN").value_or("");
    EXPECT_EQ(image.size(), 65536u);
    image.replace(0, set.ax25.size(), complemented(set.ax25));
    image.replace(kTerminalAt, set.terminal.size(), complemented(set.terminal));
    // Bytes below this offset stay as the compiler wrote them, and the rest comes from the set's
    // master. Keeping 300 bytes for a NormalImage would leave four bytes of the built image's code
    // in front of the set's.
    const std::size_t compiled = solo ? 300 : 296; // the NormalImage's entry code follows at 296
    image.replace(kMaster + compiled, set.master.size() - compiled, set.master.substr(compiled));
    // Has to come last, since the sum covers the master bytes just replaced.
    store_checksum(image);
    return image;
}

} // namespace rezed::test
