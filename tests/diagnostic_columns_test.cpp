// Where each diagnostic points: the file's own line and the byte columns of the argument at
// fault, as the compiler records them while it reports, and the editors' form that shows them.

#include "compiler/diagnostic_records.h"
#include "compiler/line_compiler.h"
#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed::test {
namespace {

using Recorded = DiagnosticRecords::Record;

struct ColumnCase {
    const char* line;    // compiled after kBefore, with its line feed
    const char* message; // the first diagnostic of the line
    std::int64_t column; // counted by hand, from 1
    std::int64_t end_column;
    const char* note;
    bool solo = false; // SOLO stands in front of kBefore
};

// The lines in front of each case: a user SSID 7 on channel 1, and a link row for QX2BCD.
constexpr const char* kBefore = "PARMS s 7 1\nLINKS 1 qx2bcd\n";

// One fault of each command, each where a careless operator puts it.
const ColumnCase kColumnCases[] = {
    // 1234567890123456789
    {"SYSOP x", "syntax error", 7, 8, ""},
    {"  SYSOP 70000", "parameter out of range", 9, 14, "the sysop number is 0 to 65535"},
    {"\tSPEED 10", "parameter out of range", 8, 10, "the master clock is 4, 8, 12 or 16 MHz"},
    {"SPEED", "syntax error", 6, 6, ""}, // a missing argument: right behind the last word
    {"LINKS 99 qx3cde", "can't link", 7, 9, ""},
    {"LINKS 1", "syntax error", 8, 8, ""},
    {"LINKS 1 qx2bcd x", "unknown link parameter", 16, 17, ""},
    {"PARMS t 300 2", "parameter out of range", 9, 12, "TX delays are 0 to 255"},
    {"PARMS t 30 16", "parameter out of range", 12, 14, "channels are 0 to 15"},
    {"PARMS i 30", "parameter out of range", 9, 11,
     "the infobox timeout is 0 (none) or 60 to 255 minutes"},
    {"PARMS x 1 2", "syntax error", 7, 8, ""},
    {"PARMS s 3 2", "port out of ssid range", 9, 10, "the node's SSIDs are 7 to 7"},
    {"MAIL", "syntax error", 5, 5, ""},
    {"MODE 16 1200", "parameter out of range", 6, 8, "channels are 0 to 15"},
    {"MODE 1 1200 sy", "Sync mode only with solomaster", 13, 14, ""},
    {"MODE 1 100", "parameter out of range", 8, 11, "rates are 300 to 115200 baud"},
    {"MODE x", "syntax error", 6, 7, ""},
    {"MODE 0 1200", "parameter out of range", 6, 7, "the solomaster's channels are 1 to 15", true},
    {"MYCALL qx1abc 8 12", "port out of ssid range", 15, 16, "channel 1 has the user SSID 7"},
    {"IO 3 2", "parameter out of range", 6, 7, "an output is 0 or 1"},
    {"IO 16 1", "parameter out of range", 4, 6, "the outputs are bits 0 to 15"},
    {"SOLO x", "SOLO must be first command in file", 1, 5, ""},
    {"NOC x", "syntax error", 1, 4, ""},
    {"TERMINAL 0", "parameter out of range", 10, 11, "card channels are 1 to 15"},
    {"  AX25 16", "parameter out of range", 8, 10, "card channels are 1 to 15"},
    {"MYCALLS", "invalid command", 1, 8, ""},
};

TEST(DiagnosticColumns, EachCommandPointsAtTheArgumentAtFault) {
    for (const ColumnCase& c : kColumnCases) {
        CompileFixture fixture;
        DiagnosticRecords sink;
        fixture.state().sink = &sink;
        // The node's SSIDs are 0 to 15 unless a case needs them narrowed.
        const std::string narrowed =
            std::string(c.line).starts_with("PARMS s 3") ? "MYCALL qx1abc 7 7\n" : "";
        const std::string solo = c.solo ? "SOLO\n" : "";
        fixture.compile(solo + kBefore + narrowed + c.line + "\nEND\n");
        ASSERT_FALSE(sink.records.empty()) << c.line;
        const Recorded& first = sink.records.front();
        const std::int64_t line = 3 + (c.solo ? 1 : 0) + (narrowed.empty() ? 0 : 1);
        EXPECT_EQ(first.text, c.message) << c.line;
        EXPECT_EQ(first.range.line, line) << c.line;
        EXPECT_EQ(first.counted_line, line) << c.line;
        EXPECT_EQ(first.range.column, c.column) << c.line;
        EXPECT_EQ(first.range.end_column, c.end_column) << c.line;
        EXPECT_EQ(first.note, c.note) << c.line;
    }
}

// The checks after the last line name the END line, or the line behind the last, at column 1.
TEST(DiagnosticColumns, ChecksAfterTheLastLineStandAtColumnOne) {
    for (const auto& [text, line] : {std::pair{"* a comment\n\nEND\n", 3},
                                     {"* a comment\n\n", 3},
                                     {"* no line feed at the end", 2},
                                     {"", 1}}) {
        CompileFixture fixture;
        DiagnosticRecords sink;
        fixture.state().sink = &sink;
        fixture.compile(text);
        ASSERT_FALSE(sink.records.empty());
        for (const Recorded& r : sink.records) {
            EXPECT_EQ(r.range.line, line) << text << r.text;
            EXPECT_EQ(r.range.column, 1) << text;
            EXPECT_EQ(r.range.end_column, 1) << text;
        }
        ASSERT_EQ(sink.summaries.size(), 0u); // print_summary is the run's, not compile_file's
    }
}

// A line longer than 297 bytes is compiled in pieces and counted as several for the classic
// form and the summary; the records and the editors' form give the file's own line and the
// column in it.
TEST(DiagnosticColumns, ALongLineIsOneLineOfTheFile) {
    std::string first_line = "MODE 1 1200";
    first_line += std::string(297 - first_line.size(), ' '); // fills the first piece exactly
    first_line += "SPEED 10\n";                              // bytes 298 to 306 of the line
    const std::string text = first_line + "X\nEND\n";
    {
        CompileFixture fixture;
        DiagnosticRecords sink;
        fixture.state().sink = &sink;
        fixture.compile(text);
        ASSERT_EQ(sink.records.size(), 4u);
        EXPECT_EQ(sink.records[0].text, "parameter out of range");
        EXPECT_EQ(sink.records[0].counted_line, 2); // the second piece
        EXPECT_EQ(sink.records[0].range.line, 1);
        EXPECT_EQ(sink.records[0].range.column, 304);
        EXPECT_EQ(sink.records[0].range.end_column, 306);
        EXPECT_EQ(sink.records[1].text, "invalid command");
        EXPECT_EQ(sink.records[1].counted_line, 3);
        EXPECT_EQ(sink.records[1].range.line, 2);
        EXPECT_EQ(sink.records[1].range.column, 1);
        EXPECT_EQ(sink.records[2].text, "master speed undefined");
        EXPECT_EQ(sink.records[2].counted_line, 4); // the END line
        EXPECT_EQ(sink.records[2].range.line, 3);
        EXPECT_TRUE(print_summary(fixture.state()) == false);
        EXPECT_EQ(sink.summaries, (std::vector<DiagnosticRecords::Summary>{{3, 1, 4}}));
        EXPECT_EQ(fixture.diagnostics(), ""); // nothing went to the stream
    }
    for (const char* path : {static_cast<const char*>(nullptr), "n.par"}) {
        CompileFixture fixture;
        fixture.state().diagnostic_path = path;
        fixture.compile(text);
        EXPECT_EQ(fixture.diagnostics(),
                  path == nullptr ? "\nLine   2: parameter out of range"
                                    "\nLine   3: invalid command"
                                    "\nLine   4: master speed undefined"
                                    "\nLine   4: warning: No userport defined"
                                  : "\nn.par:1:304: error: parameter out of range"
                                    "\nn.par:1:304: note: the master clock is 4, 8, 12 or 16 MHz"
                                    "\nn.par:2:1: error: invalid command"
                                    "\nn.par:3:1: error: master speed undefined"
                                    "\nn.par:3:1: warning: No userport defined");
    }
}

} // namespace
} // namespace rezed::test
