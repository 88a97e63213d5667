/*
 * Compiles short runs of station command lines (SOLO, NOCOMPRESS, SPEED, MYCALL, MAIL, SYSOP, IO)
 * and compares the diagnostics and the parameter bytes that come out. Nearly every test is a table
 * of LineCase rows handed to check_line_cases: a name, the lines, the expected messages in order,
 * then pairs of a byte offset and the bytes expected from there, and for SOLO the master in force.
 * Lines of one row act on the same parameters in order, so a later line can replace, clear or
 * clash with what an earlier one wrote. The last test drives CompileFixture itself with a record
 * sink, because error_at takes a line and a text but no column.
 */
#include "compiler/diagnostic_records.h"
#include "tests/support/block_cases.h"

#include <gtest/gtest.h>

namespace rezed {
namespace {

using test::check_line_cases;
using test::CompileFixture;
using test::error_at;
using test::kRange;
using test::kSsidRange;
using test::kSyntax;
using test::LineCase;
using test::Master;

// Six call characters and the SSID byte, as a CallField holds them.
std::vector<std::uint8_t> call(const char (&six)[7], std::uint8_t ssid) {
    // The parameter type admits just a literal of six characters plus its NUL, so a shorter call
    // must be written with its blanks, as in "BBS   ". The casts are needed because a char inside
    // a braced list of uint8_t would be a narrowing conversion.
    return {std::uint8_t(six[0]),
            std::uint8_t(six[1]),
            std::uint8_t(six[2]),
            std::uint8_t(six[3]),
            std::uint8_t(six[4]),
            std::uint8_t(six[5]),
            ssid};
}

const char* const kNotFirst = "SOLO must be first command in file";

// SOLO takes effect in each row, even where it is reported. Comments and empty lines may stand
// before it, but a '#' line, an unknown word or a rejected NOC already counts as a command, so
// SOLO behind one of them is no longer first. Where both faults occur, the message about the
// position comes before the syntax error.
TEST(SoloCommand, SwitchesToTheSolomasterEvenAfterItsErrors) {
    // The row "after another command" shows that there are two blocks: SPEED 8 writes 8 / 4 = 2 to
    // the normal block, SOLO switches, and SPEED 12 writes 12 / 4 = 3 to the solo block. The last
    // field of that row lists the bytes of the normal block.
    const LineCase cases[] = {
        {"first command",
         {"* comment", "", "SOLO", "SPEED 8"},
         "",
         {{16, {2}}}, // master_speed of the solo block
         Master::solo},
        {"comments behind it",
         {"SOLO ;x", "so *x", "SOLO;x"},
         error_at(2, kNotFirst) + error_at(3, kNotFirst),
         {},
         Master::solo},
        {"after another command",
         {"SPEED 8", "SOLO", "SPEED 12"},
         error_at(2, kNotFirst),
         {{16, {3}}}, // master_speed of the solo block
         Master::solo,
         {{16, {2}}}}, // the normal block keeps what the first line wrote
        {"a word behind it",
         {"SOLO x", "MODE 1 1200 s"},
         error_at(1, kSyntax),
         {{58, {0x04, 0x00}},  // channel_flags[1]: s, low byte first, as the solomaster takes it
          {90, {0x00, 0x0C}}}, // channel_baud[1]: 12 hundred
         Master::solo},
        {"both errors, in order",
         {"#", "solo now"},
         error_at(2, kNotFirst) + error_at(2, kSyntax),
         {},
         Master::solo},
        {"twice", {"SOLO", "SOLO"}, error_at(2, kNotFirst), {}, Master::solo},
        {"after an invalid command",
         {"XYZ", "SOLO"},
         error_at(1, "invalid command"),
         {},
         Master::solo},
        {"after the NOCOM guard",
         {"NOC", "SOLO"},
         error_at(1, kSyntax) + error_at(2, kNotFirst),
         {},
         Master::solo},
    };
    check_line_cases(cases);
}

// The command needs at least its first six letters; NOCOM and NO get a syntax error instead of
// being taken as abbreviations. SOLO comes first in each row because the 0 written to compress
// shows only in a block that starts with 1.
TEST(NocompressCommand, SwitchesCompressionOffWhateverFollows) {
    const LineCase cases[] = {
        {"whole word",
         {"SOLO", "NOCOMPRESS all of this ignored"},
         "",
         {{14, {0}}}, // compress: the solo block starts with 1
         Master::solo},
        {"six letters", {"SOLO", "nocomp"}, "", {{14, {0}}}, Master::solo},
        {"guard row",
         {"SOLO", "NOCOM", "NO"},
         error_at(2, kSyntax) + error_at(3, kSyntax),
         {},
         Master::solo},
    };
    check_line_cases(cases);
}

// A word that does not begin with a digit is a syntax error, signs included, while a number that
// is not 4, 8, 12 or 16 is a range error. Letters glued behind the digits are passed over. The
// range is judged on the true value: 4294967300 is 2^32 + 4 and would pass as 4 if it were cut to
// 32 bits first.
TEST(SpeedCommand, TakesFourToSixteenMegahertzInStepsOfFour) {
    // A leading zero does not make the number octal: 016 is sixteen and gives 16 / 4 = 4. In
    // SPEED8 the digit belongs to the command word, so the argument is missing.
    const LineCase cases[] = {
        {"4 MHz", {"SPEED 4"}, "", {{16, {1}}}}, // master_speed = MHz / 4
        {"8 MHz", {"SPEED 8"}, "", {{16, {2}}}},
        {"12 MHz, unit glued on", {"sp 12MHz"}, "", {{16, {3}}}},
        {"16 MHz", {"SPEED 16"}, "", {{16, {4}}}},
        {"leading zero", {"SPEED 016"}, "", {{16, {4}}}},
        {"one digit, unit glued on", {"sp 8MHz"}, "", {{16, {2}}}},
        {"later line wins", {"SPEED 8", "SPEED 16"}, "", {{16, {4}}}},
        {"0", {"SPEED 0"}, error_at(1, kRange)},
        {"10", {"SPEED 10"}, error_at(1, kRange)},
        {"20", {"SPEED 20"}, error_at(1, kRange)},
        {"99", {"SPEED 99"}, error_at(1, kRange)},
        {"three digits", {"SPEED 160"}, error_at(1, kRange)},
        {"wraps to 4 in 32 bits", {"SPEED 4294967300"}, error_at(1, kRange)},
        {"wraps to 8 in 32 bits", {"SPEED 4294967304"}, error_at(1, kRange)},
        {"missing", {"SPEED"}, error_at(1, kSyntax)},
        {"letter", {"SPEED x"}, error_at(1, kSyntax)},
        {"sign", {"SPEED +8"}, error_at(1, kSyntax)},
        {"negative", {"SPEED -8"}, error_at(1, kSyntax)},
        {"glued to the command", {"SPEED8"}, error_at(1, kSyntax)},
    };
    check_line_cases(cases);
}

// A line whose call is missing or begins with something other than a letter or digit is passed
// over without a message and writes nothing. SSIDs are not range-checked but cut to four bits, so
// 20 (0x14) becomes 4 and 17 becomes 1, and the smaller one is stored first. A single number is
// the upper end, with 0 below it.
TEST(MycallCommand, WritesTheCallAndTheSsidRange) {
    // The last three rows set the range against a channel's SSID set earlier by PARMS. SSID 7 on
    // channel 3 lies outside 8 to 12, so the whole MYCALL line is refused and neither call nor
    // range is written; 0 to 7 is accepted because the ends belong to the range. The 99 that marks
    // a taken-away SSID must be left out of this check, or it would lie outside every range.
    const LineCase cases[] = {
        {"suffix dropped",
         {"MYCALL qx3nod-7 3 10"},
         "",
         {{0, call("QX3NOD", 0)}, // mycall, SSID byte always 0
          {8, {3, 10}}}},         // ssid_low, ssid_high
        {"range given backwards",
         {"MYCALL qx3nod 12 4"},
         "",
         {{0, call("QX3NOD", 0)}, {8, {4, 12}}}},
        {"one number is the top", {"MYCALL qx3nod 5"}, "", {{0, call("QX3NOD", 0)}, {8, {0, 5}}}},
        {"no number", {"MYCALL qx3nod"}, "", {{0, call("QX3NOD", 0)}, {8, {0, 0}}}},
        {"low four bits", {"MYCALL qx3nod 1 20"}, "", {{0, call("QX3NOD", 0)}, {8, {1, 4}}}},
        {"low four bits of a huge number",
         {"my 9zz 17 4294967298"},
         "",
         {{0, call("9ZZ   ", 0)}, {8, {1, 2}}}},
        {"word that is no number",
         {"MYCALL qx3nod x 7"},
         "",
         {{0, call("QX3NOD", 0)}, {8, {0, 7}}}},
        {"missing", {"MYCALL"}, ""},
        {"question mark", {"MYCALL ?abc 1 2"}, ""},
        {"hyphen", {"MYCALL -abc 1 2"}, ""},
        {"comment", {"MYCALL ;abc 1 2"}, ""},
        {"user SSID outside the range",
         {"PARMS s 7 3", "MYCALL qx3nod 8 12"},
         error_at(2, kSsidRange),
         {{27, {7}}}}, // channel_ssid[3]; mycall and the range unchanged
        {"user SSID at the edge",
         {"PARMS s 7 3", "MYCALL qx3nod 0 7"},
         "",
         {{0, call("QX3NOD", 0)}, {8, {0, 7}}, {27, {7}}}},
        {"taken-away SSID not in the way",
         {"PARMS s 7 3", "PARMS s 7 16", "MYCALL qx3nod 8 12"},
         "",
         {{0, call("QX3NOD", 0)}, {8, {8, 12}}, {27, {99}}}}, // channel_ssid[3]: taken away
    };
    check_line_cases(cases);
}

// Unlike MYCALL, MAIL keeps the suffix: the SSID is stored with 0x30 added, so -1 gives 0x31 and
// -15 gives 0x3F, while a call without a suffix gets a plain 0. A word that holds no call still
// writes six blanks; only a line with no word at all is an error.
TEST(MailCommand, WritesTheMailboxCallWithItsSsid) {
    const LineCase cases[] = {
        {"with SSID", {"MAIL qx1bbs-1"}, "", {{17, call("QX1BBS", 0x31)}}}, // mail_call
        {"without SSID", {"MAIL qx1bbs more words"}, "", {{17, call("QX1BBS", 0)}}},
        {"short call", {"MA bbs-15"}, "", {{17, call("BBS   ", 0x3F)}}},
        {"comment gives blanks", {"MAIL ;bbs"}, "", {{17, call("      ", 0)}}},
        {"hyphen first", {"MAIL -5"}, "", {{17, call("      ", 0x35)}}},
        {"missing", {"MAIL"}, error_at(1, kSyntax)},
    };
    check_line_cases(cases);
}

// The number must fit 16 bits and is stored as two bytes: 1234 is 4 * 256 + 210, hence 0x04, 0xD2.
// 0 is a valid number. Values beyond 65535 are refused by their true size, so neither 2^32 + 1 nor
// a number too long for 64 bits may slip through as a small one.
TEST(SysopCommand, WritesTheNumberHighByteFirst) {
    const LineCase cases[] = {
        {"1234", {"SYSOP 1234"}, "", {{10, {0x04, 0xD2}}}}, // sysop_number, high byte first
        {"258", {"S 258"}, "", {{10, {0x01, 0x02}}}},
        {"0", {"SYSOP 0"}, "", {{10, {0x00, 0x00}}}},
        {"largest", {"SYSOP 1", "SYSOP 65535"}, "", {{10, {0xFF, 0xFF}}}},
        {"65536", {"SYSOP 65536"}, error_at(1, kRange)},
        {"wraps to 1 in 32 bits", {"SYSOP 4294967297"}, error_at(1, kRange)},
        {"more digits than 64 bits hold", {"SYSOP 99999999999999999999999"}, error_at(1, kRange)},
        {"letter", {"SYSOP x"}, error_at(1, kSyntax)},
        {"negative", {"SYSOP -1"}, error_at(1, kSyntax)},
        {"missing", {"SYSOP"}, error_at(1, kSyntax)},
    };
    check_line_cases(cases);
}

// Bit n stands for the mask 1 << n in a 16-bit word, so bit 12 is 0x1000 and is stored as 0x10,
// 0x00. The bit is checked before the value is read, which is why "IO 16 x" reports the range and
// not the letter. The value must be 0 or 1 as a whole number: 10 is refused although it begins
// with 1.
TEST(IoCommand, SetsAndClearsOneOutputBit) {
    // The row "set, set, clear" shows that a line changes its own bit and keeps the others:
    // 0x8000, then 0x8008, then 0x0008.
    const LineCase cases[] = {
        {"lowest bit", {"IO 0 1"}, "", {{12, {0x00, 0x01}}}}, // io_bits, high byte first
        {"bit 8", {"IO 8 1"}, "", {{12, {0x01, 0x00}}}},
        {"highest bit", {"IO 15 1"}, "", {{12, {0x80, 0x00}}}},
        {"leading zeros", {"IO 0015 01"}, "", {{12, {0x80, 0x00}}}},
        {"text glued to the bit", {"IO 12x 1"}, "", {{12, {0x10, 0x00}}}},
        {"text glued to the value", {"IO 3 1x"}, "", {{12, {0x00, 0x08}}}},
        {"set, set, clear", {"IO 15 1", "I 3 1", "IO 15 0"}, "", {{12, {0x00, 0x08}}}},
        {"bit 16", {"IO 16 1"}, error_at(1, kRange)},
        {"bit 99", {"IO 99 1"}, error_at(1, kRange)},
        {"bit of three digits", {"IO 100 1"}, error_at(1, kRange)},
        {"bit 16, value not looked at", {"IO 16 x"}, error_at(1, kRange)},
        {"bit wraps to 0 in 32 bits", {"IO 4294967296 1"}, error_at(1, kRange)},
        {"value missing", {"IO 3"}, error_at(1, kSyntax)},
        {"value a letter", {"IO 3 x"}, error_at(1, kSyntax)},
        {"bit a letter", {"IO x 1"}, error_at(1, kSyntax)},
        {"value 2", {"IO 3 2"}, error_at(1, kRange)},
        {"value 10", {"IO 3 10"}, error_at(1, kRange)},
        {"value wraps to 1 in 32 bits", {"IO 3 4294967297"}, error_at(1, kRange)},
    };
    check_line_cases(cases);
}

// However many blanks and tabs stand between the words, the same arguments are read; a blank
// at the end of the line is no argument.
TEST(StationCommands, TakeTheirArgumentsBehindAnyRunOfBlanks) {
    // In the first row the two lines set bits 3 and 5, and 0x08 + 0x20 gives the 0x28 expected.
    // The literals with \xA0 and \x89 are split in two because a hex escape takes in every hex
    // digit that follows it, so the 3 or 5 would otherwise become part of the escape.
    const LineCase cases[] = {
        {"one to four blanks", {"IO\t3 \t1", "IO  \t 5\t \t 1"}, "", {{12, {0x00, 0x28}}}},
        {"five blanks", {"IO \t \t 3 \t\t \t1"}, "", {{12, {0x00, 0x08}}}},
        {"blank at the end, value missing", {"IO 3 "}, error_at(1, kSyntax)},
        {"blanks at the end, bit missing", {"IO \t\t "}, error_at(1, kSyntax)},
        {"SPEED behind four blanks", {"SPEED \t \t12"}, "", {{16, {3}}}},
        {"SPEED behind blanks at the end", {"SPEED  "}, error_at(1, kSyntax)},
        {"SYSOP behind three tabs", {"S\t\t\t258"}, "", {{10, {0x01, 0x02}}}},
        {"MAIL behind four blanks", {"MAIL    qx1bbs-1"}, "", {{17, call("QX1BBS", 0x31)}}},
        {"MAIL behind blanks at the end", {"MAIL \t "}, error_at(1, kSyntax)},
        {"MAIL behind one blank at the end", {"MAIL "}, error_at(1, kSyntax)},
        // 0xA0 and 0x89 hold a space and a TAB in their low seven bits.
        {"a byte from 0x80 up is no blank",
         {"IO \xA0" "3 1", "IO  \x89" "5 1"},
         error_at(1, kSyntax) + error_at(2, kSyntax)},
        {"MYCALL behind runs of one to five",
         {"MYCALL     qx3nod \t \t 3\t\t\t\t\t10"},
         "",
         {{0, call("QX3NOD", 0)}, {8, {3, 10}}}},
        {"MYCALL with a blank at the end",
         {"MYCALL qx3nod 5 "},
         "",
         {{0, call("QX3NOD", 0)}, {8, {0, 5}}}},
        {"MYCALL with three blanks at the end",
         {"MYCALL qx3nod 5   "},
         "",
         {{0, call("QX3NOD", 0)}, {8, {0, 5}}}},
    };
    check_line_cases(cases);
}

// A diagnostic behind a run of blanks points at the argument, not into the run.
TEST(StationCommands, PointAtTheArgumentBehindARunOfBlanks) {
    // A line with one argument out of range, and the columns its diagnostic must cover.
    struct ColumnCase {
        const char* line;
        std::int64_t column; // counted by hand, from 1
        // One past the last character of the argument, so a one-digit argument at column 10 ends
        // at 11.
        std::int64_t end_column;
    };
    // A TAB counts as one column, not as a jump to a tab stop. In the first row I, O, blank, TAB,
    // blank and 3 fill columns 1 to 6, TAB, TAB and blank fill 7 to 9, and the refused value 2
    // stands at 10.
    const ColumnCase cases[] = {
        // 1234567890123
        {"IO \t 3\t\t 2", 10, 11},
        {"IO  \t16 1", 6, 8},
        {"SPEED  \t 10", 10, 12},
        {"SYSOP\t \t \t70000", 11, 16},
    };
    for (const ColumnCase& c : cases) {
        // A new fixture and sink for each line, so that no parameter or record of an earlier case
        // remains.
        CompileFixture fixture;
        DiagnosticRecords sink;
        // The sink must be in place before compile runs, since the records are made during it.
        fixture.state().sink = &sink;
        fixture.compile(std::string(c.line) + "\nEND\n");
        // front() on an empty vector is undefined, so the test ends here if nothing was reported.
        // Only the first record is compared below; later ones do not matter.
        ASSERT_FALSE(sink.records.empty()) << c.line;
        EXPECT_EQ(sink.records.front().text, kRange) << c.line;
        EXPECT_EQ(sink.records.front().range.column, c.column) << c.line;
        EXPECT_EQ(sink.records.front().range.end_column, c.end_column) << c.line;
    }
}

} // namespace
} // namespace rezed
