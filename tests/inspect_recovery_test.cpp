// Recovering a parameter file from a compiled configuration: the lines it
// writes for known configurations, and the reason it gives for each
// configuration that no parameter file produces.
#include "inspect/parameter_file_writer.h"
#include "tests/support/compile_fixture.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rezed {
namespace {

using test::CompileFixture;

// Reads the fixture as it stands at the moment of the call, so a test that edits the block or the
// table after compiling gets the recovery of the edited configuration. The solo flag comes from
// the compile state and has to match the block, because the two images accept different lines:
// channel 0 and port 0 exist only with the NormalImage, link row 19 only with the SoloImage.
RecoveredParameterFile recover(CompileFixture& fixture) {
    const bool solo = solo_image_current(fixture.state());
    return recover_parameter_file(
        ListSource{fixture.block(), fixture.images().channel_mode_table, solo});
}

using test::joined;

// The source starts with MYCALL but the expected text with SPEED: a configuration holds values,
// not the order of the lines that set them, so recovery writes the commands in an order of its
// own. Calls come back in upper case for the same reason, as they are stored that way.
TEST(ParameterFileRecovery, ExampleComesBackInCommandOrder) {
    CompileFixture fixture;
    fixture.compile("MYCALL qx1abc 0 9\nSPEED 8\nSYSOP 1234\nMAIL qx1bbs-1\nMODE 1 1200 d\n"
                    "PARMS s 5 1\nTERMINAL 1\nLINKS 1 qx1xyz-2 #\nEND\n");
    const RecoveredParameterFile recovered = recover(fixture);
    EXPECT_EQ(joined(recovered.lines), "SPEED 8\n"
                                       "MYCALL QX1ABC 0 9\n"
                                       "MAIL QX1BBS-1\n"
                                       "SYSOP 1234\n"
                                       "MODE 1 1200 d\n"
                                       "PARMS s 5 1\n"
                                       "TERMINAL 1\n"
                                       "LINKS 1 QX1XYZ-2 #\n"
                                       "END\n");
    EXPECT_EQ(joined(recovered.unreproducible), "");
    // The name stays empty because the MYCALL line already accounts for the node call; it is
    // filled only when the call has to come from the name of the file.
    EXPECT_EQ(recovered.file_name, "");
}

TEST(ParameterFileRecovery, SolomasterWithEveryKindOfLine) {
    CompileFixture fixture;
    // The two PARMS lines for SSID 3 leave a trace. The first gives it to channel 1, the second
    // moves it to channel 2 and puts 99 in channel 1. Recovery reproduces that 99 with a pair of
    // lines: PARMS s 2 1 lends channel 1 the otherwise unused SSID 2, and PARMS s 2 16 takes it
    // away again, since 16 is no channel that could keep it.
    fixture.compile("SOLO\nSPEED 16\nMYCALL qx1abc 2 9\nNOCOMPRESS\nIO 15 1\nIO 3 1\n"
                    "MODE 2 9600 dcsy\nMODE 1 1050\nPARMS t 30 2\nPARMS s 3 1\nPARMS s 3 2\n"
                    "PARMS s 4 3\nPARMS i 60\nAX25 2\nMAIL -5\nLINKS 1 qx1xyz\n"
                    "LINKS qx1xyz qx2abc-3 $\nEND\n");
    const RecoveredParameterFile recovered = recover(fixture);
    EXPECT_EQ(joined(recovered.lines),
              "SOLO\n"
              "SPEED 16\n"
              "MYCALL QX1ABC 2 9\n"
              "MAIL -5\n" // six blanks with SSID 5
              "IO 3 1\n"
              "IO 15 1\n"
              "NOCOMPRESS\n"
              "MODE 1 1500\n" // 1050 kept only 15: the zero is dropped
              "MODE 2 9600 yscd\n"
              "PARMS t 30 2\n"
              "PARMS s 2 1\n" // channel 1 lost SSID 3 to channel 2: 99 left behind
              "PARMS s 2 16\n"
              "PARMS s 3 2\n"
              "PARMS s 4 3\n"
              "PARMS i 60\n"
              "AX25 2\n"
              "LINKS 1 QX1XYZ\n"
              "LINKS QX1XYZ QX2ABC-3 $\n"
              "END\n");
    EXPECT_EQ(joined(recovered.unreproducible), "");
}

// MYCALL stores a call without its SSID, so a node call with SSID 3 can only come from the name
// the file is compiled under. The recovered lines therefore hold no MYCALL, and the name must be
// handed on beside them, or compiling them would give another node call.
TEST(ParameterFileRecovery, ANodeCallWithSsidComesFromTheFileName) {
    CompileFixture fixture("QX1ABC-3.PAR");
    fixture.compile("SPEED 8\nMODE 1 1200\nEND\n");
    const RecoveredParameterFile recovered = recover(fixture);
    EXPECT_EQ(joined(recovered.lines), "SPEED 8\nMODE 1 1200\nEND\n");
    EXPECT_EQ(recovered.file_name, "QX1ABC-3.PAR");
    EXPECT_EQ(joined(recovered.unreproducible), "");
}

TEST(ParameterFileRecovery, RenderedFileNamesItsSourceAndReasonsInComments) {
    // Filled by hand, without a compile, so that a file name and a reason stand together in one
    // rendering. The expected order is the caller's header lines, the file name note, the reasons
    // indented under their heading, then the parameter lines.
    RecoveredParameterFile recovered;
    recovered.lines = {"SPEED 8", "END"};
    recovered.unreproducible = {"infobox_timeout 30: PARMS i stores 0 or 60 to 255"};
    recovered.file_name = "QX1ABC-3.PAR";
    EXPECT_EQ(render_parameter_file(recovered, {"Recovered by rezed-inspect from NODE.BIN"}),
              "* Recovered by rezed-inspect from NODE.BIN\n"
              "* The node call comes from the file name: compile this file as QX1ABC-3.PAR\n"
              "* No parameter file found that gives this configuration:\n"
              "*   infobox_timeout 30: PARMS i stores 0 or 60 to 255\n"
              "SPEED 8\n"
              "END\n");
}

// A configuration compiled from base, then changed by hand into one that no
// parameter file gives; the reason must name what is wrong.
struct UnreproducibleCase {
    const char* name;
    // Must compile without errors, as the loop below stops the test otherwise.
    const char* base;
    // Runs after base is compiled and edits the block or the images directly, so it can reach
    // values and bytes that no command would store.
    std::function<void(CompileFixture&)> change;
    const char* reason; // the first reason, whole: the field and why no line gives it
};

// Channels 1 and 2 are the only ones defined and no link row is in use, so a case can break one
// field while the rest stays reproducible.
constexpr const char* kBase = "SPEED 8\nMODE 1 1200\nMODE 2 9600\nEND\n";
// Fills link rows 0 and 1. Two rows are needed: freeing row 0 leaves row 1 behind a gap, and route
// 0x81 in row 0 points to row 1, a later row.
constexpr const char* kLinked = "SPEED 8\nMODE 1 1200\nLINKS 1 qx1xyz\nLINKS 2 qx2xyz\nEND\n";
constexpr const char* kSolo = "SOLO\nSPEED 8\nMODE 1 1200\nEND\n";

TEST(ParameterFileRecovery, ReportsWhatNoParameterFileGives) {
    // Rates are stored as their digits without the zeros, so 1200 becomes 12 and 115200 becomes
    // 1152. The last three cases name a block byte: link rows are 9 bytes long, so byte 4 of row 3
    // lies 31 bytes into the links, and block byte 151 puts their start at 120. Any change to the
    // block layout has to be followed in these texts.
    const UnreproducibleCase cases[] = {
        {"master speed 0", kBase, [](CompileFixture& f) { f.block().set_master_speed(0); },
         "master_speed 0: SPEED sets 1 to 4 (4, 8, 12 or 16 MHz)"},
        {"infobox timeout below 60", kBase,
         [](CompileFixture& f) { f.block().set_infobox_timeout(30); },
         "infobox_timeout 30: PARMS i stores 0 or 60 to 255"},
        {"compression on in the NormalImage", kBase,
         [](CompileFixture& f) { f.block().set_compress(1); },
         "compress 1: the NormalImage starts with 0 and only NOCOMPRESS writes it, with 0"},
        {"a rate holding a zero digit", kBase,
         [](CompileFixture& f) { f.block().set_channel_baud(2, 10); },
         "channel 2: channel_baud 10; MODE stores 3 to 1152 from the digits 1 to 9 of the rate, "
         "never a zero digit"},
        {"a flag bit no letter sets", kBase,
         [](CompileFixture& f) { f.block().set_channel_flags(1, 0x0001); },
         "channel 1: channel_flags 0x0001 with channel_baud 12, which no MODE line writes with the "
         "NormalImage"},
        {"a solomaster letter in the NormalImage", kBase,
         [](CompileFixture& f) { f.block().set_channel_flags(1, 0x0004); },
         "channel 1: channel_flags 0x0004 with channel_baud 12, which no MODE line writes with the "
         "NormalImage"},
        {"a baud rate without MODE", kBase,
         [](CompileFixture& f) { f.block().set_channel_baud(5, 12); },
         "channel 5: channel_flags 0x8000 with channel_baud 12, which no MODE line writes with the "
         "NormalImage"},
        {"channel 0 of the solomaster", kSolo,
         [](CompileFixture& f) {
             // Flags 0 and rate 12 are what a plain MODE line at 1200 stores, so the channel
             // itself is well formed and the only objection left is that it is channel 0.
             f.block().set_channel_flags(0, 0);
             f.block().set_channel_baud(0, 12);
         },
         "channel 0 defined, which the solomaster has not"},
        {"no channel at all", kBase,
         [](CompileFixture& f) {
             // These are all the channels kBase defines; leaving either one would still count as a
             // MODE line.
             for (std::size_t ch : {1, 2}) {
                 f.block().set_channel_flags(ch, kChannelUndefined);
                 // The rate has to go as well: an undefined channel that keeps a rate is reported
                 // for that instead, as in the channel 5 case above.
                 f.block().set_channel_baud(ch, 0);
             }
         },
         "no channel defined: a parameter file compiles only with a MODE line"},
        {"one SSID on two channels", kBase,
         [](CompileFixture& f) {
             // PARMS s moves an SSID from its old channel to the new one, so no sequence of lines
             // leaves 5 on both.
             f.block().set_channel_ssid(1, 5);
             f.block().set_channel_ssid(2, 5);
         },
         "SSID 5 on channels 1 and 2; PARMS s gives an SSID to one channel only"},
        {"a user SSID outside the node's", "MYCALL qx1abc 4 9\nSPEED 8\nMODE 1 1200\nEND\n",
         [](CompileFixture& f) { f.block().set_channel_ssid(1, 3); },
         "channel 1: SSID 3 outside the node's SSIDs 4-9"},
        {"a mail call no MAIL line stores", kBase,
         [](CompileFixture& f) { std::copy_n("QX1BBS\x45", 7, f.block().mail_call().begin()); },
         "mail_call QX1BBS-5: no MAIL line stores these bytes"},
        {"a user SSID byte PARMS never stores", kBase,
         [](CompileFixture& f) { f.block().set_channel_ssid(3, 50); },
         "channel 3: channel_ssid 50; PARMS s stores 0 to 15 or 99"},
        {"a lower-case node call", "MYCALL qx1abc\nSPEED 8\nMODE 1 1200\nEND\n",
         [](CompileFixture& f) { f.block().mycall()[1] = 'x'; },
         "mycall Qx1ABC with SSIDs 0-0: MYCALL stores a call without SSID and SSIDs 0 to 15, a "
         "file name only the call with the SSIDs 0-15"},
        {"a node call with SSID and its own SSID range",
         "MYCALL qx1abc 1 5\nSPEED 8\nMODE 1 1200\nEND\n",
         [](CompileFixture& f) { f.block().mycall()[kCallSsidByte] = 0x33; },
         "mycall QX1ABC-3 with SSIDs 1-5: MYCALL stores a call without SSID and SSIDs 0 to 15, a "
         "file name only the call with the SSIDs 0-15"},
        {"entry 0 of the ChannelModeTable", kBase,
         [](CompileFixture& f) { f.images().channel_mode_table[0] = kCardTerminal; },
         "ChannelModeTable entry 0 is 0x01; no line writes entry 0"},
        {"a ChannelModeTable entry beyond the two programs", kBase,
         [](CompileFixture& f) { f.images().channel_mode_table[3] = 2; },
         "ChannelModeTable entry 3 is 0x02; TERMINAL and AX25 store 1 and 0"},
        {"a link row after a free row", kLinked,
         [](CompileFixture& f) { f.block().link(0).call()[0] = 0; },
         "link row 1 in use after free row 0; LINKS fills the rows from row 0"},
        {"a via route to a later row", kLinked,
         [](CompileFixture& f) { f.block().link(0).set_route(0x81); },
         "link row 0: route 0x81; LINKS routes to a port 0 to 15 or via an earlier row"},
        {"port 0 of the solomaster", "SOLO\nSPEED 8\nMODE 1 1200\nLINKS 1 qx1xyz\nEND\n",
         [](CompileFixture& f) { f.block().link(0).set_route(0); },
         "link row 0: route 0x00; LINKS routes to a port 1 to 15 or via an earlier row"},
        {"a link parameter code of no character", kLinked,
         [](CompileFixture& f) { f.block().link(1).set_link_param(0x03); },
         "link row 1: link_param 0x03 that no character gives"},
        // Behind a MYCALL line the row could come from a LINKS line before it; a call with SSID
        // can only come from the file's name (QX1ABC-3.PAR), and is the node's from the first line.
        {"the node's own call without SSID, the node's call from the file name",
         "SPEED 8\nMODE 1 1200\n"
         "LINKS 1 qx1abc-1\nEND\n",
         [](CompileFixture& f) {
             // The base compiles the row as qx1abc-1 because LINKS refuses the node's own call
             // without SSID; clearing the SSID byte afterwards leaves exactly that refused call in
             // the row.
             f.block().link(0).call()[kCallSsidByte] = 0;
             // This byte reads as SSID 3, the same value that shows as QX1ABC-3 in the node call
             // case above.
             f.block().mycall()[kCallSsidByte] = 0x33;
         },
         "link row 0: the node's own call without SSID, which LINKS refuses"},
        {"link row 19 of the NormalImage", kLinked,
         [](CompileFixture& f) {
             // kLinked already uses rows 0 and 1. The rows from 2 on must be filled without a gap,
             // or the reason about a row behind a free row would apply.
             for (std::size_t row = 2; row < kLinkRowCount; ++row) {
                 // A non-zero first byte is enough to mark a row as used, just as writing 0 there
                 // freed row 0 in an earlier case.
                 f.block().link(row).call()[0] = 'Q';
             }
         },
         "link row 19 in use, which the NormalImage has not"},
        // Bytes no command writes: only compiling the recovered lines finds them.
        {"the unused byte 7", kBase, [](CompileFixture& f) { f.block().bytes()[7] = 0; },
         "the recovered lines give another byte 7 (block byte 7)"},
        {"a free link row that is not erased", kLinked,
         [](CompileFixture& f) { f.block().bytes()[config_offset::links + 9 * 3 + 4] = 0; },
         "the recovered lines give another link row 3 (block byte 151)"},
        {"an undefined mail call with bytes behind it", kBase,
         [](CompileFixture& f) { f.block().bytes()[config_offset::mail_call + 2] = 'X'; },
         "the recovered lines give another mail_call (block byte 19)"},
    };
    for (const UnreproducibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fixture, so a hand-made change cannot carry over into the next
        // one.
        CompileFixture fixture;
        fixture.compile(c.base);
        // An error in the base would make the reason meaningless. A failed ASSERT returns from the
        // whole test body, so the cases after it do not run.
        ASSERT_EQ(fixture.state().error_count, 0);
        c.change(fixture);
        const RecoveredParameterFile recovered = recover(fixture);
        // Guards the call to front() below, which is undefined on an empty vector.
        ASSERT_FALSE(recovered.unreproducible.empty());
        // Only the first reason is compared, so a change that breaks several rules may add more
        // behind it, but the order in which recovery checks the fields matters here.
        EXPECT_EQ(recovered.unreproducible.front(), c.reason);
    }
}

} // namespace
} // namespace rezed
