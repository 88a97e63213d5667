// --diagnostics=json: every message of a run one JSON object a line on standard error, read here
// by a JSON parser, never matched as text; file names that are not UTF-8 kept reversibly.

#include "platform/json_text.h"
#include "tests/support/rezed_runs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace rezed::test {
namespace {

using nlohmann::json;

// Each line of text parsed on its own; a line that is no JSON object fails the test.
std::vector<json> json_lines(const std::string& text) {
    // With exceptions turned off, a bad line parses to a discarded value, which is no object. It
    // is still added, so later indexes keep matching the lines. Empty text gives an empty vector,
    // and a final line feed adds no extra entry.
    std::vector<json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        json object = json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(std::move(object));
    }
    return objects;
}

// The bytes that file_hex spells.
std::string from_hex(const std::string& hex) {
    // Two digits make one byte, so "4eff" gives 'N' and 0xFF. A single digit left over at the end
    // is ignored, and a pair that does not start with a hex digit makes std::stoi throw.
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// SPEED 10 is refused, so the clock is still unset at END and a second error follows there. With
// the rate warning and the summary that makes four lines, in the order of the file.
TEST(DiagnosticsJson, EveryMessageOfARunIsOneObjectALine) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR",
                               "MYCALL qx1abc 0 15\nSPEED 10\nMODE 1 1201\nPARMS s 0 1\nEND\n"));
    const ProcessResult result = run_rezed_in(dir, {"--diagnostics=json", "--strict", "NODE.PAR"});
    EXPECT_EQ(result.exit_status, 1);
    const std::vector<json> lines = json_lines(result.stderr_text); // no banner, no progress
    ASSERT_EQ(lines.size(), 4u) << result.stderr_text;

    EXPECT_EQ(lines[0]["type"], "diagnostic");
    EXPECT_EQ(lines[0]["file"], "NODE.PAR");
    EXPECT_EQ(lines[0]["line"], 2);
    // Columns count from 1 and the end is exclusive: "SPEED " fills columns 1 to 6, the argument 7
    // and 8, so the end is 9.
    EXPECT_EQ(lines[0]["column"], 7); // SPEED 10: the 10
    EXPECT_EQ(lines[0]["end_column"], 9);
    EXPECT_EQ(lines[0]["severity"], "error");
    EXPECT_EQ(lines[0]["text"], "parameter out of range");
    EXPECT_EQ(lines[0]["note"], "the master clock is 4, 8, 12 or 16 MHz");
    // The objects are const here, so operator[] needs the key to exist: rule is present with a
    // null value when no rule applies, while file_hex is left out altogether for a name that is
    // valid UTF-8.
    EXPECT_TRUE(lines[0]["rule"].is_null());
    EXPECT_FALSE(lines[0].contains("file_hex"));

    EXPECT_EQ(lines[1]["severity"], "warning");
    EXPECT_EQ(lines[1]["rule"], "rate-zero-dropped");
    EXPECT_EQ(lines[1]["line"], 3);
    EXPECT_EQ(lines[1]["column"], 8);
    // Without its zero 1201 becomes 121, which stands for 12100 baud.
    EXPECT_EQ(lines[1]["text"], "1201 is stored as 12100 baud (every zero of a rate is dropped)");
    EXPECT_TRUE(lines[1]["note"].is_null());

    EXPECT_EQ(lines[2]["text"], "master speed undefined"); // at the END line, column 1
    EXPECT_EQ(lines[2]["line"], 5);
    EXPECT_EQ(lines[2]["column"], 1);

    EXPECT_EQ(lines[3]["type"], "summary");
    EXPECT_EQ(lines[3]["errors"], 2);
    EXPECT_EQ(lines[3]["warnings"], 1);
    EXPECT_EQ(lines[3]["lines"], 5);
    // A run with errors leaves no output file behind.
    EXPECT_FALSE(dir.read_file("NODE.BIN").has_value());
}

// A line longer than 297 bytes is one line of the file but two of the classic count.
TEST(DiagnosticsJson, CountedLineCountsEachPieceOfALongLine) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", "MYCALL qx1abc 0 15\nSYSOP 1" + std::string(290, ' ') +
                                               "\nSPEED 10\nEND\n"));
    const ProcessResult result = run_rezed_in(dir, {"--diagnostics=json", "NODE.PAR"});
    const std::vector<json> lines = json_lines(result.stderr_text);
    ASSERT_FALSE(lines.empty()) << result.stderr_text;
    EXPECT_EQ(lines[0]["text"], "parameter out of range");
    EXPECT_EQ(lines[0]["line"], 3);
    EXPECT_EQ(lines[0]["counted_line"], 4);
}

TEST(DiagnosticsJson, AWrittenRunEndsWithItsSummaryAndAFailureNamesFileAndReason) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    const ProcessResult clean = run_rezed_in(dir, {"--diagnostics=json", "NODE.PAR"});
    EXPECT_EQ(clean.exit_status, 0);
    const std::vector<json> written = json_lines(clean.stderr_text);
    ASSERT_EQ(written.size(), 1u) << clean.stderr_text;
    EXPECT_EQ(written[0]["type"], "summary");
    EXPECT_EQ(written[0]["lines"], 4);
    EXPECT_TRUE(dir.read_file("NODE.BIN").has_value());

    // An input that cannot be opened is never compiled, so the failure is the only line and no
    // summary comes before it.
    const ProcessResult missing = run_rezed_in(dir, {"--diagnostics=json", "NONE.PAR"});
    EXPECT_EQ(missing.exit_status, 1);
    const std::vector<json> failed = json_lines(missing.stderr_text);
    ASSERT_EQ(failed.size(), 1u) << missing.stderr_text;
    EXPECT_EQ(failed[0]["type"], "failure");
    EXPECT_EQ(failed[0]["file"], "NONE.PAR");
    EXPECT_EQ(failed[0]["text"], "cannot open 'NONE.PAR': No such file or directory");

    // Here the input compiles and only the output fails, because its directory does not exist. The
    // failure is thus the second line, behind what the finished compilation reported.
    const ProcessResult nowhere =
        run_rezed_in(dir, {"--diagnostics=json", "NODE.PAR", "no/such/OUT.BIN"});
    EXPECT_EQ(nowhere.exit_status, 1);
    const std::vector<json> refused = json_lines(nowhere.stderr_text);
    ASSERT_EQ(refused.size(), 2u) << nowhere.stderr_text;
    EXPECT_EQ(refused[1]["type"], "failure");
    EXPECT_EQ(refused[1]["text"], "cannot create 'no/such/OUT.BIN': No such file or directory");
}

// The same failures in the editors' form: the program, what failed, the file and the reason.
TEST(DiagnosticsJson, TheEditorsFormNamesTheFileAndTheReasonToo) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    EXPECT_EQ(run_rezed_in(dir, {"-q", "--diagnostics=gnu", "NONE.PAR"}).stderr_text,
              "\nrezed: cannot open 'NONE.PAR': No such file or directory\n");
    // The line count comes first because the output is created only after compiling; the missing
    // input above has no count.
    EXPECT_EQ(run_rezed_in(dir, {"-q", "--diagnostics=gnu", "NODE.PAR", "no/OUT.BIN"}).stderr_text,
              " 4 lines\nrezed: cannot create 'no/OUT.BIN': No such file or directory\n");
    // A directory already holding the output's name gives a different system reason than a missing
    // path does.
    ASSERT_TRUE(dir.make_dir("taken.bin"));
    EXPECT_EQ(run_rezed_in(dir, {"-q", "--diagnostics=gnu", "NODE.PAR", "taken.bin"}).stderr_text,
              " 4 lines\nrezed: cannot create 'taken.bin': Is a directory\n");
}

TEST(DiagnosticsJson, AFileNameThatIsNotUtf8IsKeptReversibly) {
    ScratchDir dir;
    // The '(' is not a continuation byte, so 0xC3 stands alone and is replaced by itself, while
    // the '(' survives.
    const std::string name = "N\xFF\xC3(.PAR"; // 0xFF, and a lead byte without its follower
    ASSERT_TRUE(dir.write_file(name, "SPEED 10\nEND\n"));
    const ProcessResult result = run_rezed_in(dir, {"--diagnostics=json", name});
    const std::vector<json> lines = json_lines(result.stderr_text);
    ASSERT_FALSE(lines.empty());
    // Each object of the run, the summary included, has to carry both forms of the name: file is
    // valid JSON text but lossy, and file_hex gives back the exact bytes.
    for (const json& line : lines) {
        EXPECT_EQ(line["file"], "N\xEF\xBF\xBD\xEF\xBF\xBD(.PAR"); // each as U+FFFD
        ASSERT_TRUE(line.contains("file_hex"));
        EXPECT_EQ(from_hex(line["file_hex"]), name);
    }
}

TEST(JsonText, StringsAreValidJsonWhateverTheirBytes) {
    // Invalid input gets one U+FFFD for each bad byte, not one for each broken sequence: the two
    // bytes of the cut euro sign give two, the three of the surrogate give three. The literals are
    // split after \x1F because a hex escape would otherwise take in the "de" of "del". The length
    // 8 keeps the text behind the embedded null byte.
    const struct {
        std::string bytes;
        std::string parsed; // what a JSON parser reads back
    } cases[] = {
        {"plain", "plain"},
        {"quote \" and \\ backslash", "quote \" and \\ backslash"},
        {"tab\tbell\a\x1F"
         "del\x7F",
         "tab\tbell\a\x1F"
         "del\x7F"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xA1",
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xA1"},
        {"\xC0\xAF overlong", "\xEF\xBF\xBD\xEF\xBF\xBD overlong"},
        {"\xED\xA0\x80 surrogate", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD surrogate"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& c : cases) {
        const json parsed = json::parse(json_string(c.bytes), nullptr, false);
        ASSERT_TRUE(parsed.is_string()) << json_string(c.bytes);
        EXPECT_EQ(parsed.get<std::string>(), c.parsed) << c.bytes;
        // A string comes back unchanged exactly when it was valid UTF-8, so one table serves both
        // functions. This holds as long as no case has U+FFFD standing in for bytes that were
        // already that character.
        EXPECT_EQ(is_utf8(c.bytes), c.bytes == c.parsed) << c.bytes;
    }
}

} // namespace
} // namespace rezed::test
