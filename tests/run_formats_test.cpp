// Whole runs that write the binary output as Intel HEX or S-records: the same program memory as
// the raw image under a name of its own, every safety rule of the raw image held, and the
// checksums a programmer shows.
#include "image/dump_format.h"
#include "image/dump_reader.h"
#include "tests/support/expected_banner.h"
#include "tests/support/reference_checksums.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace rezed {
namespace {

using test::after_banner;
using test::kCleanCompile;
using test::kCleanFile;
using test::kQuestion;

ProcessResult run_in(const ScratchDir& dir, std::vector<std::string> arguments,
                     RunOptions options = {}) {
    return test::run_rezed_in(dir, std::move(arguments), std::move(options));
}

// The raw image of kCleanFile, as the default run writes it.
std::string raw_image() {
    const ScratchDir dir;
    EXPECT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    EXPECT_EQ(run_in(dir, {"-q", "NODE.PAR"}).exit_status, 0);
    return dir.read_file("NODE.BIN").value_or("");
}

std::string decoded(const std::string& text, DumpFormat format) {
    auto image = std::make_unique<BinaryImage>();
    const std::vector<CheckFinding> findings = read_text_dump(text, format, std::nullopt, *image);
    EXPECT_FALSE(any_failed(findings));
    return std::string(image->begin(), image->end());
}

struct FormatRun {
    std::vector<std::string> options;
    const char* name;     // of the binary output
    const char* progress; // "Writing ... file"
    DumpFormat format;
    std::size_t line_length; // of a full data line, its line end included
    bool crlf;
    const char* first_line; // the first line, line end included
};

TEST(RunFormats, EachFormatWritesTheSameProgramMemoryUnderItsOwnName) {
    const std::string raw = raw_image();
    ASSERT_EQ(raw.size(), 65536u);
    const FormatRun runs[] = {
        // ':' + 8 head digits + 64 data digits + 2 checksum digits + LF
        {{"--format=ihex"}, "NODE.HEX", "Intel HEX", DumpFormat::intel_hex, 76, false, nullptr},
        {{"--format=ihex", "--record-bytes=16", "--crlf"}, "NODE.HEX", "Intel HEX",
         DumpFormat::intel_hex, 45, true, nullptr},
        // S0 for the default call NODE: count 07, address 0000, 4E 4F 44 45; 0x12D -> ~2D = D2.
        // A data line: "S1" + 2 count + 4 address + 64 data + 2 checksum digits + LF.
        {{"--format=srec"}, "NODE.S19", "S-record", DumpFormat::s_records, 75, false,
         "S00700004E4F4445D2\n"},
        {{"--format=srec", "--crlf", "--record-bytes=16"}, "NODE.S19", "S-record",
         DumpFormat::s_records, 44, true, "S00700004E4F4445D2\r\n"},
    };
    for (const FormatRun& run : runs) {
        SCOPED_TRACE(run.options.back());
        const ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
        std::vector<std::string> arguments = run.options;
        arguments.push_back("NODE.PAR");
        const ProcessResult result = run_in(dir, arguments);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(after_banner(result), kCleanCompile + "\nWriting " + run.progress + " file \"" +
                                            run.name + "\"... OK!" +
                                            "\nWriting list file \"NODE.LST\"... OK!\n");
        std::vector<std::string> written = {run.name, "NODE.LST", "NODE.PAR"};
        std::sort(written.begin(), written.end());
        EXPECT_EQ(dir.list(), written);
        const std::string text = dir.read_file(run.name).value_or("");
        EXPECT_EQ(decoded(text, run.format), raw);
        const bool crlf = run.crlf;
        const std::string data_line_start = run.format == DumpFormat::intel_hex ? ":" : "S1";
        std::size_t at = text.find('\n' + data_line_start) + 1;
        EXPECT_EQ(text.find('\n', at) + 1 - at, run.line_length);
        if (run.first_line != nullptr) {
            EXPECT_EQ(text.substr(0, std::string(run.first_line).size()), run.first_line);
        }
        // Every line ends the one way asked for.
        std::size_t lone_line_feeds = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            lone_line_feeds += text[i] == '\n' && (i == 0 || text[i - 1] != '\r') ? 1 : 0;
        }
        EXPECT_EQ(lone_line_feeds == 0, crlf);
        EXPECT_TRUE(text.ends_with(crlf ? "\r\n" : "\n"));
    }
}

TEST(RunFormats, ATextOutputMeetsTheQuestionsAndRefusalsOfTheRawImage) {
    const ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.write_file("NODE.HEX", "old dump"));
    const ProcessResult refused = run_in(dir, {"--format=ihex", "NODE.PAR"}, {.stdin_text = "n"});
    EXPECT_EQ(after_banner(refused), kCleanCompile + kQuestion);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(dir.read_file("NODE.HEX"), "old dump");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.HEX", "NODE.PAR"}));

    // A parameter file named like the output it would get is never written over.
    ASSERT_TRUE(dir.write_file("node.s19", kCleanFile));
    const ProcessResult same = run_in(dir, {"--format=srec", "-y", "node.s19"});
    EXPECT_EQ(after_banner(same), "Same filename for input and output\n");
    EXPECT_EQ(same.exit_status, 1);
    EXPECT_EQ(dir.read_file("node.s19"), kCleanFile);
}

TEST(RunFormats, OptionsOfTheTextFormatsAreCheckedBeforeAnything) {
    const ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--format=hex"}, "rezed: unknown option '--format=hex'\n"},
        {{"--format=ihex", "--record-bytes=64"}, "rezed: unknown option '--record-bytes=64'\n"},
        {{"--crlf"}, "rezed: --record-bytes and --crlf need --format=ihex or --format=srec\n"},
        {{"--format=bin", "--record-bytes=16"},
         "rezed: --record-bytes and --crlf need --format=ihex or --format=srec\n"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> arguments = options;
        arguments.push_back("NODE.PAR");
        const ProcessResult result = run_in(dir, arguments);
        EXPECT_EQ(result.exit_status, 1) << message;
        EXPECT_EQ(result.stderr_text, std::string(message) + "Try 'rezed --help'.\n");
        EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.PAR"});
    }
}

TEST(RunFormats, ATextDumpMayGoToTheTerminal) {
    const ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    TerminalSession session({REZED_EXE, "--format=srec", "NODE.PAR", "-"}, dir.path(),
                            {.stderr_file = dir.file("ERR")});
    ASSERT_TRUE(session.started());
    EXPECT_EQ(session.finish(), 0);
    // The terminal shows each LF as CR LF.
    EXPECT_EQ(session.shown().substr(0, 20), "S00700004E4F4445D2\r\n");
    EXPECT_TRUE(session.shown().ends_with("S9030000FC\r\n"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"ERR", "NODE.LST", "NODE.PAR"}));
}

TEST(RunFormats, VerboseShowsTheImagesChecksumsAfterTheSummary) {
    EXPECT_EQ(test::reference_crc32("123456789"), 0xCBF43926u); // the reference itself
    for (const char* format : {"--format=bin", "--format=ihex"}) {
        SCOPED_TRACE(format);
        const ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
        const ProcessResult result = run_in(dir, {"-q", "--verbose", format, "NODE.PAR"});
        EXPECT_EQ(result.exit_status, 0);
        const std::string line = test::reference_checksums_line(raw_image());
        EXPECT_EQ(result.stderr_text, " 4 lines\n" + line + "\n");
    }
}

} // namespace
} // namespace rezed
