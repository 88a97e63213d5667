// The lines the compiler keeps beside the block, which rezed-net points the
// operator at: the last line that wrote the call, each channel and each link row.
#include "tests/support/compile_fixture.h"

#include <gtest/gtest.h>

namespace rezed {
namespace {

using test::CompileFixture;

TEST(WrittenLines, TheLastLineThatWroteEachPartIsKept) {
    CompileFixture fixture;
    fixture.compile("MYCALL qx1abc 0 7\n" // 1
                    "SPEED 8\n"           // 2
                    "MODE 1 1200\n"       // 3
                    "MODE 2 9600\n"       // 4
                    "LINKS 1 qx2bcd\n"    // 5: row 0
                    "LINKS 2 qx3cde\n"    // 6: row 1
                    "MODE 1 2400 d\n"     // 7: channel 1 again
                    "LINKS 1 qx2bcd $\n"  // 8: row 0 updated
                    "MYCALL qx1abd 0 7\n" // 9: the call again
                    "END\n");
    const WrittenLines& lines = fixture.state().written_by;
    EXPECT_EQ(lines.mycall, 9);
    EXPECT_EQ(lines.channel[1], 7);
    EXPECT_EQ(lines.channel[2], 4);
    EXPECT_EQ(lines.link_row[0], 8);
    EXPECT_EQ(lines.link_row[1], 6);
    // What no line wrote keeps 0.
    EXPECT_EQ(lines.channel[0], 0);
    EXPECT_EQ(lines.channel[3], 0);
    EXPECT_EQ(lines.link_row[2], 0);
}

TEST(WrittenLines, RefusedLinesWriteNothingAndLeaveTheirPartsAlone) {
    CompileFixture fixture;
    fixture.compile("PARMS s 9 1\n"         // 1: user SSID 9 on channel 1
                    "MYCALL qx1abc 0 7\n"   // 2: refused, 9 lies outside 0-7
                    "MODE 3 200\n"          // 3: out of range
                    "LINKS 16 qx2bcd\n"     // 4: can't link
                    "LINKS 1 qx2bcd x\n"    // 5: unknown parameter, the row is written
                    "LINKS 1 QX1ABC\n"      // 6: own call without SSID: refused
                    "END\n");
    const WrittenLines& lines = fixture.state().written_by;
    EXPECT_EQ(lines.mycall, 0);
    EXPECT_EQ(lines.channel[3], 0);
    EXPECT_EQ(lines.link_row[0], 5);
    EXPECT_EQ(lines.link_row[1], 0);
}

} // namespace
} // namespace rezed
