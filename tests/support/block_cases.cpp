/*
 * Compares what compiled lines leave behind with bytes written out by hand. The expected bytes are
 * a fresh fixture's block, or all 0xFF for the mode table, with the case's patches copied over
 * them, and the result is a text naming each byte that differs. An empty text means agreement, so
 * check_line_case compares it with "" and a failing test prints the list of bytes.
 */
#include "tests/support/block_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace rezed::test {

namespace {

std::string report_at(int line, const char* kind, const char* message) {
    char text[160];
    std::snprintf(text, sizeof text, "\nLine %3d: %s%s", line, kind, message);
    return text;
}

// Walks by the size of fresh, so actual has to be at least as long.
std::string differences(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> fresh,
                        const std::vector<Patch>& changes) {
    std::vector<std::uint8_t> expected(fresh.begin(), fresh.end());
    for (const Patch& patch : changes) {
        // Checked before the copy, which would run past the vector: two bytes at offset 15 of the
        // 16-byte table make 17 and are refused, one byte there makes 16 and fits.
        if (patch.offset + patch.bytes.size() > expected.size()) {
            return "patch beyond the end at offset " + std::to_string(patch.offset);
        }
        std::copy(patch.bytes.begin(), patch.bytes.end(), expected.begin() + patch.offset);
    }
    std::string text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "\n  byte %zu: 0x%02X, expected 0x%02X", i, actual[i],
                          expected[i]);
            text += line;
        }
    }
    return text;
}

std::span<const std::uint8_t> block_of(const MasterImages& images, Master master) {
    const MasterImage& image = master == Master::solo ? images.solo : images.normal;
    return std::span(image).first(kConfigBlockSize);
}

} // namespace

std::string error_at(int line, const char* message) {
    return report_at(line, "", message);
}

std::string warning_at(int line, const char* message) {
    return report_at(line, "warning: ", message);
}

std::string block_differences(CompileFixture& fixture, Master master,
                              const std::vector<Patch>& changes) {
    // Made with the default parameter file name, so a fixture given another name is still compared
    // with a block initialised for QX1ABC.PAR.
    CompileFixture fresh;
    return differences(block_of(fixture.images(), master), block_of(fresh.images(), master),
                       changes);
}

std::string mode_table_differences(CompileFixture& fixture, const std::vector<Patch>& changes) {
    const ChannelModeTable none = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return differences(fixture.images().channel_mode_table, none, changes);
}

void check_line_case(const LineCase& c) {
    CompileFixture fixture;
    for (const std::string& line : c.lines) {
        fixture.line(line + "\n");
    }
    const bool solo = c.current == Master::solo;
    const Master other = solo ? Master::normal : Master::solo;
    // EXPECT rather than ASSERT lets the later checks run after a failure, and the case's name in
    // each message tells which entry of a table failed.
    EXPECT_EQ(fixture.diagnostics(), c.diagnostics) << c.name;
    EXPECT_EQ(solo_image_current(fixture.state()), solo) << c.name;
    EXPECT_EQ(block_differences(fixture, c.current, c.block), "") << c.name << ": current block";
    EXPECT_EQ(block_differences(fixture, other, c.other_block), "") << c.name << ": other block";
    EXPECT_EQ(mode_table_differences(fixture, c.mode_table), "") << c.name << ": mode table";
}

void check_line_cases(std::span<const LineCase> cases) {
    for (const LineCase& c : cases) {
        check_line_case(c);
    }
}

} // namespace rezed::test
