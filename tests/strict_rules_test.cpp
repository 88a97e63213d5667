// The strict rules: each row of the table reported by a line that crosses it, at the argument at
// fault, with the text that says what the node gets; not by a line just inside it; and nothing
// of them without --strict.

#include "compiler/diagnostic_records.h"
#include "compiler/line_compiler.h"
#include "compiler/strict_rules.h"
#include "support/compile_fixture.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace rezed::test {
namespace {

using Record = DiagnosticRecords::Record;

// The records of text compiled as a whole file (the fixture's file is QX1ABC.PAR).
std::vector<Record> compiled(const std::string& text, StrictLevel strict) {
    CompileFixture fixture;
    DiagnosticRecords sink;
    fixture.state().sink = &sink;
    fixture.state().strict = strict;
    fixture.compile(text);
    return sink.records;
}

struct StrictCase {
    const char* rule;
    std::string crossing; // lines before END; its last line crosses the rule
    const char* text;     // what the warning says
    std::int64_t line;    // where it points
    std::int64_t column;
    std::string inside; // lines just inside the rule: no warning of it
};

const std::string kLongLine = "SYSOP 1" + std::string(290, ' ') + "\n"; // 298 bytes
const std::string kFullLine = "SYSOP 1" + std::string(289, ' ') + "\n"; // 297 bytes

const StrictCase kCases[] = {
    {"skipped-line", "# a note", "the line is skipped: '#' begins neither a command nor a comment",
     1, 1, "; a note"},
    {"command-glued", "SYSOP2 12", "'2' glued to SYSOP is ignored", 1, 6, "AX25 3"},
    {"extra-words", "SPEED 8 9", "'9' is ignored: SPEED reads no more words", 1, 9,
     "SPEED 8 ; nine"},
    {"extra-words", "TERMINAL 3 4 5", "'4 5' is ignored: TERMINAL reads no more words", 1, 12,
     "TERMINAL 3"},
    // The words of a comment behind the arguments are no words of the command.
    {"extra-words", "MYCALL qx1abc 0 15 x", "'x' is ignored: MYCALL reads no more words", 1, 20,
     "MYCALL qx1abc ; the node at the mast"},
    {"extra-words", "PARMS t 30 2 x", "'x' is ignored: PARMS reads no more words", 1, 14,
     "PARMS t 30 ; channel 0, the text after ; a comment"},
    {"number-tail", "SPEED 8MHz", "'MHz' behind 8 is ignored", 1, 8, "SPEED 8;MHz"},
    {"number-tail", "MODE 3x 1200", "'x' behind 3 is ignored", 1, 7, "MODE 3 1200"},
    {"number-tail", "IO 3x 1", "'x' behind 3 is ignored", 1, 5, "IO 3 1"},
    {"number-tail", "AX25 12x", "'x' behind 12 is ignored", 1, 8, "AX25 12"},
    // A byte outside printable ASCII, DEL included, is quoted as \xHH.
    {"number-tail", "SPEED 8\x7F", "'\\x7F' behind 8 is ignored", 1, 8, "SPEED 8 ; \x7E"},
    // A quoted word shows its first 32 bytes.
    {"number-tail", "SPEED 8xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyy", "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' behind 8 is ignored", 1, 8,
     "SPEED 8"},
    {"long-line", kLongLine,
     "the line goes on beyond 297 bytes: from here it is compiled as a line of its own", 1, 298,
     kFullLine},
    {"nul-byte", std::string("SPEED 8\0 9", 10),
     "a NUL byte ends the line here: the 3 bytes behind it are ignored", 1, 8, "SPEED 8"},
    {"after-end", "END\nSPEED 8", "this line and every line after it are ignored: END came before",
     2, 1, "END\n; a comment\n\n"},
    {"replaced", "SPEED 8\nSPEED 12", "replaces the master clock of line 1", 2, 1,
     "SPEED 8\nSPEED 8"},
    {"replaced", "MODE 3 1200 d\nMODE 3 2400",
     "replaces channel 3's rate and mode letters of line 1", 2, 1, "MODE 3 1200 d\nMODE 4 2400"},
    // The rate alone is a change too; the same rate written otherwise is none.
    {"replaced", "MODE 3 1200 d\nMODE 3 2400 d",
     "replaces channel 3's rate and mode letters of line 1", 2, 1, "MODE 3 1200 d\nMODE 3 12 d"},
    {"replaced", "TERMINAL 3\nAX25 3", "replaces channel 3's card program of line 1", 2, 1,
     "TERMINAL 3\nTERMINAL 3"},
    {"mycall-ignored", "MYCALL -x", "the line is ignored: a call begins with a letter or a digit",
     1, 8, "MYCALL qx1abc 0 15"},
    {"mycall-suffix", "MYCALL qx1abc-7 0 15",
     "the suffix '-7' is dropped: the node's SSIDs are the numbers behind the call", 1, 14,
     "MYCALL qx1abc 0 15"},
    {"call-too-long", "LINKS 1 qx2bcde-5",
     "'qx2bcde-5' is stored as QX2BCD (a call has at most six characters, and its SSID is lost)", 1,
     9, "LINKS 1 qx2bcd-5"},
    {"call-too-long", "LINKS 1 toolongcall",
     "'toolongcall' is stored as TOOLON (a call has at most six characters)", 1, 9,
     "LINKS 1 toolon"},
    // The node's own call keeps no suffix SSID anyway: nothing of it is lost.
    {"call-too-long", "MYCALL qx1abcd-5 0 15",
     "'qx1abcd-5' is stored as QX1ABC (a call has at most six characters)", 1, 8,
     "MYCALL qx1abc 0 15"},
    {"call-cut", "MAIL qx1.ab", "'qx1.ab' is stored as QX1: '.' ends a call", 1, 9, "MAIL qx1ab"},
    {"no-call", "MAIL ;x", "';x' holds no call: six blanks are stored", 1, 6, "MAIL qx1bbs"},
    {"no-call", "LINKS 1 #abc", "'#abc' holds no call: six blanks are stored", 1, 9, "LINKS 1 abc"},
    {"ssid-wraps", "MYCALL qx7abc 0 17", "SSID 17 is stored as 1 (SSIDs are 0 to 15)", 1, 17,
     "MYCALL qx7abc 0 15"},
    {"ssid-wraps", "MYCALL qx7abc 0 16", "SSID 16 is stored as 0 (SSIDs are 0 to 15)", 1, 17,
     "MYCALL qx7abc 15 15"},
    {"ssid-wraps", "LINKS 1 qx9cde-16", "SSID 16 is stored as 0 (SSIDs are 0 to 15)", 1, 16,
     "LINKS 1 qx9cde-15"},
    {"ssid-empty", "MAIL qx1bbs-", "'-' has no digits: SSID 0 is stored", 1, 12, "MAIL qx1bbs-0"},
    {"ssid-not-number", "MYCALL qx1abc x 5", "'x' is no number: SSID 0 is taken", 1, 15,
     "MYCALL qx1abc 0 5"},
    {"ssid-range-short", "MYCALL qx1abc 5", "one SSID given: the node's SSIDs are 0 to 5", 1, 1,
     "MYCALL qx1abc 5 5"},
    {"ssid-range-short", "MYCALL qx1abc", "no SSIDs given: the node's SSIDs are 0 to 0", 1, 1,
     "MYCALL qx1abc 0 0"},
    {"ssid-range-swapped", "MYCALL qx1abc 12 4", "SSIDs 12 to 4 are stored as 4 to 12", 1, 15,
     "MYCALL qx1abc 4 12"},
    {"nocompress-no-effect", "NOCOMPRESS",
     "NOCOMPRESS changes nothing: without SOLO compression is off", 1, 1, "SOLO\nNOCOMPRESS"},
    {"mode-character-ignored", "MODE 1 1200 q",
     "'q' is ignored: the mode letters are y s m u c d t r z", 1, 13, "MODE 1 1200 D"},
    {"rate-zero-dropped", "MODE 1 1201",
     "1201 is stored as 12100 baud (every zero of a rate is dropped)", 1, 8, "MODE 1 12"},
    {"rate-zero-dropped", "MODE 2 1050",
     "1050 is stored as 1500 baud (every zero of a rate is dropped)", 1, 8, "MODE 2 1500"},
    {"rate-digits-apart", "MODE 1 1200 d 3", "'3' joins the rate: 12300 baud is stored", 1, 15,
     "MODE 1 1200 d 0"},
    {"parms-ignored", "PARMS 3 1", "the line is ignored: PARMS begins with s, t or i", 1, 7,
     "PARMS s 3 1"},
    {"selector-word", "PARMS sx 3 1", "'sx' is read as ssid", 1, 7, "PARMS SSI 3 1"},
    {"number-missing", "PARMS t 30", "no channel given: channel 0 is taken", 1, 1, "PARMS t 30 0"},
    {"not-a-number", "PARMS t abc 2", "'abc' is no number: TX delay 0 is taken", 1, 9,
     "PARMS t 0 2"},
    {"ssid-taken", "PARMS s 3 1\nPARMS s 3 2", "SSID 3 is taken from channel 1", 2, 9,
     "PARMS s 3 1\nPARMS s 3 1"},
    {"ssid-only-taken", "PARMS s 3 16",
     "16 is no channel: the line only takes SSID 3 from every channel", 1, 11, "PARMS s 3 15"},
    {"argument-unused", "PARMS i 60 5",
     "'5' is ignored: the infobox timeout is the node's, not a channel's", 1, 12, "PARMS i 60"},
    {"link-parameter-rest", "LINKS 1 qx2bcd $x",
     "'x' is ignored: only the first character of a link parameter counts", 1, 17,
     "LINKS 1 qx2bcd $"},
    {"link-repeated", "LINKS 1 qx2bcd\nLINKS 1 qx2bcd $", "replaces the link of line 1", 2, 9,
     "LINKS 1 qx2bcd\nLINKS 2 qx2bcd"},
    {"link-repeated", "LINKS 1 qx2bcd #\nLINKS 1 qx2bcd #", "repeats the link of line 1", 2, 9,
     "LINKS 1 qx2bcd-1 #\nLINKS 1 qx2bcd-2 #"},
    {"link-to-self", "LINKS 1 qx1abc-3", "QX1ABC-3 is this node itself (its SSIDs are 0 to 15)", 1,
     9, "MYCALL qx1abc 0 2\nLINKS 1 qx1abc-3"},
    // The ends of the node's range are its own too.
    {"link-to-self", "MYCALL qx1abc 2 5\nLINKS 1 qx1abc-5",
     "QX1ABC-5 is this node itself (its SSIDs are 2 to 5)", 2, 9,
     "MYCALL qx1abc 2 5\nLINKS 1 qx1abc-6"},
    {"via-itself", "LINKS 1 qx2bcd\nLINKS qx2bcd qx2bcd", "QX2BCD is reached via itself", 2, 14,
     "LINKS 1 qx2bcd\nLINKS qx2bcd qx3cde"},
    {"call-from-file-name", "SPEED 8",
     "no MYCALL line: the node's call is QX1ABC, from the file name", 2, 1, "MYCALL qx1abc"},
};

// A case's lines as a whole file: with END behind them unless they hold it.
std::string as_file(const std::string& lines) {
    return lines.starts_with("END") ? lines : lines + "\nEND\n";
}

// The records of one rule.
std::vector<Record> of_rule(const std::vector<Record>& records, const std::string& rule) {
    std::vector<Record> found;
    for (const Record& r : records) {
        if (r.rule == rule) {
            found.push_back(r);
        }
    }
    return found;
}

TEST(StrictRules, EachRuleReportsWhatTheNodeGetsAndNotJustInsideIt) {
    for (const StrictCase& c : kCases) {
        const std::vector<Record> crossing =
            of_rule(compiled(as_file(c.crossing), StrictLevel::warning), c.rule);
        ASSERT_EQ(crossing.size(), 1u) << c.crossing;
        EXPECT_EQ(crossing[0].text, c.text) << c.crossing;
        EXPECT_EQ(crossing[0].severity, Severity::warning) << c.crossing;
        EXPECT_EQ(crossing[0].range.line, c.line) << c.crossing;
        EXPECT_EQ(crossing[0].range.column, c.column) << c.crossing;
        EXPECT_TRUE(of_rule(compiled(as_file(c.inside), StrictLevel::warning), c.rule).empty())
            << c.inside;
    }
}

// Every row of the table has a line that crosses it above, and every rule named there is a row.
TEST(StrictRules, EveryRowIsCrossedByACase) {
    std::set<std::string> crossed;
    for (const StrictCase& c : kCases) {
        crossed.insert(c.rule);
    }
    std::set<std::string> rows;
    for (const StrictRule& rule : kStrictRules) {
        rows.insert(rule.name);
    }
    EXPECT_EQ(crossed, rows);
}

// Without --strict nothing of them is reported; with --strict=error each is an error, which
// keeps the outputs from being written.
TEST(StrictRules, OffReportsNothingAndErrorMakesEachAnError) {
    for (const StrictCase& c : kCases) {
        const std::string file = as_file(c.crossing);
        for (const Record& r : compiled(file, StrictLevel::off)) {
            EXPECT_EQ(r.rule, "") << c.crossing;
        }
        const std::vector<Record> as_errors = of_rule(compiled(file, StrictLevel::error), c.rule);
        ASSERT_EQ(as_errors.size(), 1u) << c.crossing;
        EXPECT_EQ(as_errors[0].severity, Severity::error) << c.crossing;
    }
    CompileFixture fixture;
    fixture.state().strict = StrictLevel::error;
    fixture.compile("MYCALL qx1abc 0 15\nSPEED 8 9\nMODE 1 1200\nPARMS s 1 1\nEND\n");
    EXPECT_EQ(fixture.diagnostics(), "\nLine   2: '9' is ignored: SPEED reads no more words");
    EXPECT_FALSE(print_summary(fixture.state()));
}

// The default run of a file full of such lines is the classic one, byte for byte.
TEST(StrictRules, TheClassicFormShowsThemAsWarnings) {
    CompileFixture fixture;
    fixture.state().strict = StrictLevel::warning;
    fixture.compile("MYCALL qx7abc 0 17\nSPEED 8\nMODE 1 1201\nPARMS s 1 1\nEND x\n");
    EXPECT_EQ(fixture.diagnostics(),
              "\nLine   1: warning: SSID 17 is stored as 1 (SSIDs are 0 to 15)"
              "\nLine   3: warning: 1201 is stored as 12100 baud (every zero of a rate is dropped)"
              "\nLine   5: warning: 'x' is ignored: END reads no more words");
    EXPECT_TRUE(print_summary(fixture.state()));
}

// Only the '=' form gives --strict a value: "--strict error" names a parameter file "error".
TEST(StrictRules, TheCommandLineTakesAValueOnlyAfterTheEqualsSign) {
    ScratchDir dir;
    ASSERT_TRUE(
        dir.write_file("NODE.PAR", std::string("MYCALL qx1abc 0 15\nSPEED 8 9\n") + kCleanFile));
    const ProcessResult named = run_rezed_in(dir, {"-q", "--strict", "error", "NODE.PAR"});
    EXPECT_EQ(named.exit_status, 1);
    EXPECT_EQ(named.stderr_text, "Can't open input file\n");

    const ProcessResult warned = run_rezed_in(dir, {"-q", "--strict", "NODE.PAR", "W.BIN"});
    EXPECT_EQ(warned.exit_status, 0);
    EXPECT_EQ(warned.stderr_text, "\nLine   2: warning: '9' is ignored: SPEED reads no more words"
                                  "\n1 warning(s) encountered\n");
    EXPECT_TRUE(dir.read_file("W.BIN").has_value());

    const ProcessResult refused = run_rezed_in(dir, {"-q", "--strict=error", "NODE.PAR", "E.BIN"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.stderr_text, "\nLine   2: '9' is ignored: SPEED reads no more words"
                                   "\n1 error(s) encountered\n\a");
    EXPECT_FALSE(dir.read_file("E.BIN").has_value());

    const ProcessResult unknown = run_rezed_in(dir, {"--strict=loud", "NODE.PAR"});
    EXPECT_EQ(unknown.exit_status, 1);
    EXPECT_EQ(unknown.stderr_text, "rezed: unknown option '--strict=loud'\nTry 'rezed --help'.\n");
}

// The manual page's list is the table's: whatever the table says, the page says.
TEST(StrictRules, TheManualPageListsEveryRuleAsTheTableHasIt) {
    const std::string page = read_source_file("driver/rezed.1");
    const std::string begin = ".\\\" The strict rules,";
    const std::string end = ".\\\" End of the strict rules.\n";
    const std::size_t from = page.find(begin);
    const std::size_t to = page.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const ProcessResult made = run_process({REZED_STRICT_RULES_PAGE_EXE});
    ASSERT_EQ(made.exit_status, 0);
    EXPECT_EQ(page.substr(from, to + end.size() - from), made.stdout_text)
        << "run: cmake --build build --target rezed_manual_strict_rules";
    for (const StrictRule& rule : kStrictRules) {
        std::string roff_name;
        for (const char c : std::string_view(rule.name)) {
            roff_name += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(made.stdout_text.find(".B " + roff_name + "\n"), std::string::npos) << rule.name;
    }
}

} // namespace
} // namespace rezed::test
