/*
 * Compiles parameter texts in memory through CompileFixture and compares what is left behind: the
 * diagnostics text and the bytes of the normal and solo blocks. Block expectations are lists of an
 * offset and the bytes from there on, and an empty difference string means that the block agrees
 * with its list. Diagnostics are compared as whole strings, so wording, line numbers and order all
 * count. The last test runs the built program on the example in a scratch directory instead.
 */
#include "tests/support/block_cases.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>


namespace rezed {
namespace {

using test::block_differences;
using test::CompileFixture;
using test::error_at;
using test::Master;
using test::mode_table_differences;
using test::warning_at;

std::string example_file() {
    return test::read_source_file("examples/QX1ABC.PAR");
}

TEST(ParameterFile, ExampleFillsEveryFieldItNames) {
    CompileFixture fixture;
    fixture.compile(example_file());
    // Compared before print_summary runs, because the summary's line count lands in the same
    // diagnostics text.
    EXPECT_EQ(fixture.diagnostics(), "");
    EXPECT_TRUE(print_summary(fixture.state()));
    EXPECT_EQ(fixture.diagnostics(), " 9 lines");
    // Byte order differs by field: sysop number 1234 is 0x04D2 and stands as 04 D2, while the flag
    // word 0x1000 stands as 00 10.
    EXPECT_EQ(block_differences(fixture, Master::normal,
                                {
                                    {0, {'Q', 'X', '1', 'A', 'B', 'C', 0}}, // mycall
                                    {8, {0, 9}},                            // ssid_low, ssid_high
                                    {10, {0x04, 0xD2}}, // sysop_number 1234, high byte first
                                    {16, {2}},          // master_speed: 8 MHz
                                    {17, {'Q', 'X', '1', 'B', 'B', 'S', 0x31}}, // mail_call
                                    {25, {5}},                                  // channel_ssid[1]
                                    {58, {0x00, 0x10}}, // channel_flags[1]: d, low byte first
                                    {90, {0x00, 0x0C}}, // channel_baud[1]: 12 hundred
                                    {120, {'Q', 'X', '1', 'X', 'Y', 'Z', 0x32, 1, 0x81}}, // row 0
                                }),
              "");
    EXPECT_EQ(mode_table_differences(fixture, {{1, {1}}}), ""); // channel 1: terminal program
    // The example's values belong to the normal block; the empty list requires that none of them
    // reach the solo block.
    EXPECT_EQ(block_differences(fixture, Master::solo, {}), "");
}

TEST(ParameterFile, SpeedModeAndEndAreEnough) {
    CompileFixture fixture;
    fixture.compile("SPEED 8\nMODE 1 1200\nEND\n");
    // The warning carries the line of END, 3. It leaves error_count at 0, and print_summary still
    // returns true.
    EXPECT_EQ(fixture.diagnostics(), warning_at(3, "No userport defined"));
    EXPECT_EQ(fixture.state().error_count, 0);
    EXPECT_TRUE(print_summary(fixture.state()));
}

TEST(ParameterFile, ArgumentsOfALastLineWithoutLineFeed) {
    CompileFixture fixture;
    fixture.compile("SOLO\nSPEED 8\nMODE 1 1200 d");
    EXPECT_EQ(fixture.diagnostics(),
              error_at(4, "unexpected end of file") + warning_at(4, "No userport defined"));
    // The d is the very last byte of the text; its flag must be stored even though the compile
    // ends with an error.
    EXPECT_EQ(block_differences(fixture, Master::solo,
                                {
                                    {16, {2}},          // master_speed: 8 MHz
                                    {58, {0x00, 0x10}}, // channel_flags[1]: d
                                    {90, {0x00, 0x0C}}, // channel_baud[1]: 12 hundred
                                }),
              "");
}

TEST(ParameterFile, SolomasterFileUsesTheSoloBlockThroughout) {
    CompileFixture fixture;
    // A comment line ahead of SOLO does not stop it from being the first command. The call typed
    // as qx2abc is stored in capitals.
    fixture.compile("; node with sync channel\nSOLO\nSPEED 16\nMODE 1 9600 sy\nPARMS s 1 1\n"
                    "LINKS 1 qx2abc\nNOCOMPRESS\nEND\n");
    EXPECT_EQ(fixture.diagnostics(), "");
    // SPEED 16 is stored as 4 where SPEED 8 gives 2, a quarter of the MHz; 9600 baud is stored as
    // 96, which is 0x60.
    EXPECT_EQ(block_differences(fixture, Master::solo,
                                {
                                    {14, {0}},          // compress off
                                    {16, {4}},          // master_speed: 16 MHz
                                    {25, {1}},          // channel_ssid[1]
                                    {58, {0x06, 0x00}}, // channel_flags[1]: s and y
                                    {90, {0x00, 0x60}}, // channel_baud[1]: 96 hundred
                                    {120, {'Q', 'X', '2', 'A', 'B', 'C', 0, 1, 0}}, // row 0
                                }),
              "");
    EXPECT_EQ(block_differences(fixture, Master::normal, {}), "");
}

// SPEED before SOLO wrote the normal block, so the solomaster's stays undefined.
TEST(ParameterFile, ReportsEveryFaultOnItsLineInOrder) {
    CompileFixture fixture;
    fixture.compile("SPEED 8\nSOLO x\nMODE 0 1200\nMODE 1 1200 d\nLINKS 0 qx2abc\n"
                    "PARMS t 300 1\nEND\n");
    EXPECT_EQ(fixture.diagnostics(),
              error_at(2, "SOLO must be first command in file") + error_at(2, "syntax error") +
                  error_at(3, "parameter out of range") + error_at(5, "can't link") +
                  error_at(6, "parameter out of range") + error_at(7, "master speed undefined") +
                  warning_at(7, "No userport defined"));
    EXPECT_EQ(fixture.state().error_count, 6);
    EXPECT_EQ(fixture.state().warning_count, 1);
}

TEST(ParameterFile, ExampleRunEndsWithTheLineCount) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(dir.write_file("QX1ABC.PAR", example_file()));
    const ProcessResult result =
        run_process({REZED_EXE, "QX1ABC.PAR"}, {.working_dir = dir.path()});
    // Searched for, not compared whole, so other text may stand around it. The count is what
    // print_summary adds after the progress message.
    EXPECT_NE(result.stderr_text.find("\nCompiling parameter file... 9 lines"), std::string::npos)
        << result.stderr_text;
    EXPECT_EQ(result.exit_status, 0);
}

} // namespace
} // namespace rezed
