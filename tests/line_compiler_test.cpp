#include "compiler/command_table.h"
#include "compiler/line_compiler.h"
#include "compiler/reporters.h"
#include "platform/ascii.h"

#include "tests/support/compile_fixture.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace rezed {
namespace {

using test::CompileFixture;

TEST(CommandTable, AbbreviationSelectsTheFirstKeywordItBegins) {
    const std::pair<const char*, const char*> cases[] = {
        {"S", "SYSOP"},
        {"SYSOP", "SYSOP"},
        {"SO", "SOLO"},
        {"SOLO", "SOLO"},
        {"SP", "SPEED"},
        {"L", "LINKS"},
        {"P", "PARMS"},
        {"M", "MAIL"},
        {"MAI", "MAIL"},
        {"MO", "MODE"},
        {"MY", "MYCALL"},
        {"MYCALL", "MYCALL"},
        {"I", "IO"},
        {"E", "END"},
        {"N", "NOCOM"},
        {"NOCOM", "NOCOM"},
        {"NOCOMP", "NOCOMPRESS"},
        {"T", "TERMINAL"},
        {"A", "AX25"},
        {"AX", "AX25"},
        {"MYCALLS", ""},
        {"ENDE", ""},
        {"X", ""},
        {"Z", ""}, // Z, the last letter, begins no keyword
        {"SZ", ""},
        {"NOCOMPRESSX", ""},
        {"", "SYSOP"}, // empty word: row 1
    };
    for (const auto& [word, keyword] : cases) {
        const char* rest = word;
        EXPECT_STREQ(select_command(rest).keyword, keyword) << word;
        EXPECT_EQ(rest, word + std::strlen(word)) << word; // every letter looked at
    }
}

// The row that a scan of command_table from the top selects for a word of upper-case letters.
const CommandEntry& first_row_begun_by(std::string_view word) {
    for (const CommandEntry& row : command_table) {
        if (row.keyword[0] == '\0' || std::string_view(row.keyword).starts_with(word)) {
            return row;
        }
    }
    return command_table.back();
}

// The choice goes through a table derived from command_table: every beginning of every keyword,
// with one more letter or none, in either case, selects the row that the scan would.
TEST(CommandTable, EveryWordSelectsTheRowThatAScanFromTheTopSelects) {
    for (const CommandEntry& row : command_table) {
        const std::string keyword = row.keyword;
        for (std::size_t length = 1; length <= keyword.size(); ++length) {
            std::string word = keyword.substr(0, length);
            if (word.back() < 'A') {
                break; // the 25 of AX25 ends the word
            }
            for (char extra = '@'; extra <= 'Z'; ++extra) {
                std::string typed = word;
                if (extra != '@') {
                    typed += extra;
                }
                const CommandEntry& expected = first_row_begun_by(typed);
                std::string lower = typed;
                for (char& c : lower) {
                    c = to_lower_ascii(c);
                }
                for (const std::string& text : {typed, lower}) {
                    const char* rest = text.c_str();
                    EXPECT_EQ(&select_command(rest), &expected) << text;
                }
            }
        }
    }
}

// The letters of the word that are looked at: thirteen at most, and nothing from the first
// character that is not a letter on; the handler goes on from there.
TEST(CommandTable, ChoiceStopsBehindTheLettersItLookedAt) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"AX25 7", 2},
        {"mode\t3", 4},
        {"l\t10", 1},
        {"MYCALL;", 6},
        {"ABCDEFGHIJKLMNOPQ", kCommandWordMax},
        {"7 LINKS", 0},
    };
    for (const auto& [text, letters] : cases) {
        const char* rest = text;
        select_command(rest);
        EXPECT_EQ(rest, text + letters) << text;
    }
}

struct FileCase {
    const char* name;
    std::string text;
    std::string diagnostics;
    int errors;
};

const std::string kChecksLine1 =
    "\nLine   1: unexpected end of file\nLine   1: master speed undefined"
    "\nLine   1: warning: No userport defined\nLine   1: No channels defined";
const std::string kPostChecksNoEnd(int line) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "\nLine %3d: unexpected end of file\nLine %3d: master speed undefined"
                  "\nLine %3d: warning: No userport defined\nLine %3d: No channels defined",
                  line, line, line, line);
    return text;
}
std::string post_checks_after_end(int line) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "\nLine %3d: master speed undefined\nLine %3d: warning: No userport defined"
                  "\nLine %3d: No channels defined",
                  line, line, line);
    return text;
}

TEST(CompileFile, ReportsEveryLineAndThePostParseChecks) {
    const std::string long_line = std::string(297, 'x') + std::string(103, 'y') + "\n";
    const FileCase cases[] = {
        {"empty file", "", kChecksLine1, 3},
        {"five lines without END", "*\n*\n\n  \n;\n", kPostChecksNoEnd(6), 3},
        {"END only", "END\n", post_checks_after_end(1), 2},
        {"E alone ends", "e\n", post_checks_after_end(1), 2},
        {"text after END and later lines ignored", "*\nEND garbage\nxyzzy\nNOC\n",
         post_checks_after_end(2), 2},
        {"NOCOM guard", "NOCOM\nnoc\nNOCOMP\nNOCOMPRESSX\nEND\n",
         "\nLine   1: syntax error\nLine   2: syntax error\nLine   4: invalid command" +
             post_checks_after_end(5),
         5},
        {"thirteen letters", "ABCDEFGHIJKLM\nabcdefghijklmnop\nEND\n",
         "\nLine   1: invalid command\nLine   2: invalid command" + post_checks_after_end(3), 4},
        {"long line read in two pieces", long_line + "END\n",
         "\nLine   1: invalid command\nLine   2: invalid command" + post_checks_after_end(3), 4},
        {"CR LF like LF", "*\r\nNOC\r\nEND\r\n",
         "\nLine   2: syntax error" + post_checks_after_end(3), 3},
        {"Ctrl-Z ends the file",
         "*\nNOC\n\x1A"
         "END\n",
         "\nLine   2: syntax error" + kPostChecksNoEnd(3), 4},
        {"digits, punctuation and high bytes", "#1\n9x\n\xC4x\n-\nEND\n", post_checks_after_end(5),
         2},
        {"last line without line feed", "*\nEND", post_checks_after_end(2), 2},
        // The characters beside A to Z and a to z in ASCII end the word.
        {"@ ends the word", "END@\n", post_checks_after_end(1), 2},
        {"[ ends the word", "end[\n", post_checks_after_end(1), 2},
        {"` ends the word", "END`\n", post_checks_after_end(1), 2},
        {"{ ends the word", "end{\n", post_checks_after_end(1), 2},
    };
    for (const FileCase& c : cases) {
        CompileFixture fixture;
        fixture.compile(c.text);
        EXPECT_EQ(fixture.diagnostics(), c.diagnostics) << c.name;
        EXPECT_EQ(fixture.state().error_count, c.errors) << c.name;
    }
}

TEST(CompileFile, EveryLetterBelongsToTheCommandWord) {
    // END followed by any letter is a word no keyword begins with.
    std::string text;
    std::string diagnostics;
    int line = 0;
    for (const char* letters : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        for (const char* letter = letters; *letter != '\0'; ++letter) {
            text += std::string("END") + *letter + "\n";
            char report[40];
            std::snprintf(report, sizeof report, "\nLine %3d: invalid command", ++line);
            diagnostics += report;
        }
    }
    CompileFixture fixture;
    fixture.compile(text + "END\n");
    EXPECT_EQ(fixture.diagnostics(), diagnostics + post_checks_after_end(53));
}

// Channel bytes that no line writes, set in the block after compiling: the checks count only
// what the node uses.
TEST(CompileFile, PostParseChecksCountOnlyTheChannelsTheNodeHas) {
    const std::string none_defined =
        "\nLine   3: warning: No userport defined\nLine   3: No channels defined";
    struct Case {
        const char* what;
        const char* text;
        std::size_t channel;
        std::uint8_t ssid;
        std::string diagnostics;
    };
    const Case cases[] = {
        {"channel 0 of the NormalImage", "SPEED 8\nEND\n", 0, 0, ""},
        {"channel 0 of the solomaster", "SOLO\nSPEED 8\nEND\n", 0, 0, none_defined},
        {"SSID 15, the last user SSID", "SPEED 8\nEND\n", 1, 15, ""},
        {"SSID 16, no user SSID", "SPEED 8\nEND\n", 1, 16,
         "\nLine   2: warning: No userport defined"},
    };
    for (const Case& c : cases) {
        CompileFixture fixture;
        fixture.compile(c.text);
        fixture.block().set_channel_baud(c.channel, 12);
        fixture.block().set_channel_ssid(c.channel, c.ssid);
        const std::string before = fixture.diagnostics();
        run_post_parse_checks(fixture.state());
        EXPECT_EQ(fixture.diagnostics().substr(before.size()), c.diagnostics) << c.what;
    }
}

TEST(CompileFile, CommandSeenOnlyForNamedRowsAndEmptyWords) {
    const std::pair<const char*, bool> cases[] = {
        {"* comment\n\n  \t\n;x\n", false},
        {"xyz\n", false}, // invalid command: the fallback row
        {"#\n", true},    // empty command word: row 1 was selected
        {"7 lines\n", true},
        {"NOC\n", true}, // the guard row counts like any named row
        {"EN\n", true},
    };
    for (const auto& [text, seen] : cases) {
        CompileFixture fixture;
        fixture.compile(text);
        EXPECT_EQ(fixture.state().command_seen, seen) << text;
    }
}

TEST(CompileFile, CountsPastSixteenBits) {
    std::string text;
    for (int i = 0; i < 65536; ++i) {
        text += "X\n";
    }
    CompileFixture fixture;
    fixture.compile(text + "END\n");
    EXPECT_EQ(fixture.state().error_count, 65536 + 2);
    EXPECT_EQ(fixture.state().line_number, 65537);
    EXPECT_FALSE(print_summary(fixture.state()));
    const std::string out = fixture.diagnostics();
    EXPECT_NE(out.find("\nLine 65536: invalid command"), std::string::npos);
    EXPECT_TRUE(out.ends_with("\n65538 error(s) encountered\n\a"));
}

// A file of more than 2^32 lines is out of reach of a test; the counters are set instead.
TEST(Diagnostics, LineNumbersAndCountsPastThirtyTwoBits) {
    constexpr std::int64_t k2To32 = std::int64_t{1} << 32;
    CompileFixture fixture;
    CompileState& state = fixture.state();
    state.line_number = k2To32 + 7;
    syntax_error(state);
    line_warning(state, "link table full");
    state.line_number = 7;
    range_error(state);
    state.line_number = 42;
    line_error(state, "can't link");
    state.line_number = 100;
    line_error(state, "can't link");
    state.line_number = 12345;
    line_error(state, "can't link");
    const std::string long_message(300, 'm'); // longer than any the compiler has
    state.line_number = 1;
    line_warning(state, long_message.c_str());
    EXPECT_EQ(fixture.diagnostics(), "\nLine 4294967303: syntax error"
                                     "\nLine 4294967303: warning: link table full"
                                     "\nLine   7: parameter out of range"
                                     "\nLine  42: can't link"
                                     "\nLine 100: can't link"
                                     "\nLine 12345: can't link"
                                     "\nLine   1: warning: " +
                                         long_message);
    EXPECT_EQ(state.error_count, 5);
    EXPECT_EQ(state.warning_count, 2);

    struct SummaryCase {
        std::int64_t lines, warnings, errors;
        const char* summary;
        bool output_allowed;
    };
    const SummaryCase cases[] = {
        {k2To32 + 57, 0, 0, " 4294967353 lines", true},
        {1, k2To32 + 2, 0, "\n4294967298 warning(s) encountered\n", true},
        {1, 1, k2To32 + 3, "\n4294967299 error(s) encountered\n\a", false},
        // A count whose low 32 bits are 0 still counts as errors.
        {1, 0, k2To32, "\n4294967296 error(s) encountered\n\a", false},
    };
    for (const SummaryCase& c : cases) {
        CompileFixture summary;
        summary.state().line_number = c.lines;
        summary.state().warning_count = c.warnings;
        summary.state().error_count = c.errors;
        EXPECT_EQ(print_summary(summary.state()), c.output_allowed) << c.summary;
        EXPECT_EQ(summary.diagnostics(), c.summary);
    }
}

// A diagnostic as printf writes it in either form (path nullptr: the classic one), the
// reference for the text the reporters write by hand; the editors' form at column 1, where a
// diagnostic without a line of text stands.
std::string printed(const char* path, std::uint64_t line, bool error, const std::string& message) {
    char number[32];
    if (path == nullptr) {
        std::snprintf(number, sizeof number, "%3" PRIu64, line);
        return "\nLine " + std::string(number) + ": " + (error ? "" : "warning: ") + message;
    }
    std::snprintf(number, sizeof number, "%" PRIu64, line);
    return "\n" + std::string(path) + ":" + number + ":1: " + (error ? "error" : "warning") + ": " +
           message;
}

constexpr const char* kForms[] = {nullptr, "cfg/NODE.PAR"};

// The line number of the next line is counted up from the last one's text; every width it
// grows into, and every jump to a line that is not the next, must come out as printf has it.
TEST(Diagnostics, LineNumbersCountedUpAcrossEveryWidth) {
    constexpr std::int64_t k2To32 = std::int64_t{1} << 32;
    constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
    const std::vector<std::int64_t> cases[] = {
        {1, 2, 3, 3, 4},
        {8, 9, 10, 11},
        {98, 99, 100, 101},
        {998, 999, 1000, 1001},
        {99999, 100000},
        {k2To32 - 2, k2To32 - 1, k2To32, k2To32 + 1},
        {9999999999, 10000000000, 10000000001},
        {kLast - 1, kLast},
        {10, 7, 8, 100, 5, 6, 1000, 999, 1000}, // back, forward by more than one, and back again
        {-1, 0, 1}, // set by hand only: shown unsigned, and 0 does not follow 2^64 - 1
    };
    for (const char* path : kForms) {
        for (const std::vector<std::int64_t>& lines : cases) {
            CompileFixture fixture;
            CompileState& state = fixture.state();
            state.diagnostic_path = path;
            std::string expected;
            for (const std::int64_t line : lines) {
                state.line_number = line;
                state.physical_line = line;
                line_error(state, "can't link");
                line_warning(state, "link table full");
                expected +=
                    printed(path, static_cast<std::uint64_t>(line), true, "can't link") +
                    printed(path, static_cast<std::uint64_t>(line), false, "link table full");
            }
            EXPECT_EQ(fixture.diagnostics(), expected)
                << (path ? path : "classic") << " " << lines[0];
        }
    }
}

// Enough diagnostics, of unequal lengths, to cross the compiler's buffer hundreds of times at
// every place in a message: the whole text is as printf writes it, and compile_file has handed
// all of it to the stream when it returns.
TEST(Diagnostics, ALongFileReportsEveryLineAsPrintfWouldInBothForms) {
    struct Line {
        const char* text;
        const char* message; // nullptr: nothing reported
    };
    const Line kinds[] = {
        {"X\n", "invalid command"},
        {"NOC\n", "syntax error"},
        {"* no diagnostic\n", nullptr},
        {"SOLO\n", "SOLO must be first command in file"},
    };
    constexpr int kLines = 120'000;
    std::string text;
    for (int line = 1; line <= kLines; ++line) {
        text += kinds[line % 4].text;
    }
    for (const char* path : kForms) {
        std::string expected;
        for (int line = 1; line <= kLines; ++line) {
            if (kinds[line % 4].message != nullptr) {
                expected += printed(path, line, true, kinds[line % 4].message);
            }
        }
        for (const auto& [error, message] : {std::pair{true, "master speed undefined"},
                                             {false, "No userport defined"},
                                             {true, "No channels defined"}}) {
            expected += printed(path, kLines + 1, error, message);
        }
        CompileFixture fixture;
        fixture.state().diagnostic_path = path;
        fixture.compile(text + "END\n");
        const std::string handed_on = fixture.handed_on();
        EXPECT_EQ(handed_on.size(), expected.size()) << (path ? path : "classic");
        EXPECT_TRUE(handed_on == expected) << (path ? path : "classic");
    }
}

// The summary goes to the stream directly: whatever the compiler still holds must stand before
// it, also a message longer than the buffer, in either form.
TEST(PrintSummary, StandsBehindEveryDiagnosticHeld) {
    const std::string long_message(DiagnosticBuffer::kCapacity + 100, 'm');
    const std::string long_path = "cfg/" + std::string(DiagnosticBuffer::kCapacity, 'd') + ".PAR";
    for (const char* path : {kForms[0], kForms[1], long_path.c_str()}) {
        CompileFixture held;
        held.state().diagnostic_path = path;
        held.state().line_number = 9;
        held.state().physical_line = 9;
        line_error(held.state(), "can't link");
        EXPECT_FALSE(print_summary(held.state()));
        EXPECT_EQ(held.handed_on(),
                  printed(path, 9, true, "can't link") + "\n1 error(s) encountered\n\a");

        CompileFixture across;
        CompileState& state = across.state();
        state.diagnostic_path = path;
        state.line_number = 4294967296;
        state.physical_line = state.line_number;
        line_warning(state, "link table full");
        line_warning(state, long_message);
        ++state.line_number;
        ++state.physical_line;
        line_warning(state, "link table full");
        EXPECT_TRUE(print_summary(state));
        EXPECT_TRUE(across.handed_on() == printed(path, 4294967296, false, "link table full") +
                                              printed(path, 4294967296, false, long_message) +
                                              printed(path, 4294967297, false, "link table full") +
                                              "\n3 warning(s) encountered\n")
            << std::string(path ? path : "classic").substr(0, 20);
    }
}

TEST(PrintSummary, ErrorsThenWarningsThenTheLineCount) {
    CompileFixture fixture;
    CompileState& state = fixture.state();
    state.line_number = 57;
    EXPECT_TRUE(print_summary(state));
    state.warning_count = 2;
    EXPECT_TRUE(print_summary(state));
    state.error_count = 3;
    EXPECT_FALSE(print_summary(state));
    EXPECT_EQ(fixture.diagnostics(),
              " 57 lines\n2 warning(s) encountered\n\n3 error(s) encountered\n\a");
}

} // namespace
} // namespace rezed
