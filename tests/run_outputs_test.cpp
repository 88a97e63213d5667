// Whole runs of the built program that write (or refuse to write) the binary
// file and the list file: the golden runs, the layout of the binary file, the
// names, the overwrite question and the links an output name may meet. The
// ways writing can fail are the fault-injection tests'.
#include "payload/payload_set.h"
#include "tests/support/carried_programs.h"
#include "tests/support/expected_banner.h"
#include "tests/support/expected_block.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/unprivileged_user.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::expected_banner;

using test::after_banner;
using test::kCleanCompile;
using test::kCleanFile;
using test::kQuestion;

ProcessResult run_in(const ScratchDir& dir, std::vector<std::string> arguments,
                     RunOptions options = {}) {
    return test::run_rezed_in(dir, std::move(arguments), std::move(options));
}

using test::read_source_file;

std::string golden(const std::string& name) {
    return read_source_file("tests/golden/" + name);
}

int local_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// The list file with its date line checked (four-digit year, this year or,
// across midnight of New Year, the last) and masked as the golden files hold it.
std::string masked_list(const std::string& list) {
    static const std::regex date_line(
        "Compilation Date/Time: [0-3][0-9]\\.[01][0-9]\\.([0-9]{4}) [0-2][0-9]:[0-5][0-9]\r\n");
    std::smatch match;
    if (!std::regex_search(list, match, date_line)) {
        ADD_FAILURE() << "no date line in\n" << list;
        return list;
    }
    const int year = std::stoi(match[1].str());
    EXPECT_TRUE(year == local_year() || year == local_year() - 1) << year;
    return match.prefix().str() + "Compilation Date/Time: DD.MM.YYYY hh:mm\r\n" +
           match.suffix().str();
}

// ---- The expected binary file, built from the carried programs and the
// ---- configuration bytes written out by hand.

using ConfigBytes = test::BlockBytes;
using test::default_block;
using test::expected_binary;
using test::put;
using test::sum_of;

// Compares two binary files and names the first offset at which they part.
void expect_same_binary(const std::optional<std::string>& actual, const std::string& expected) {
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual->size(), expected.size());
    const auto [at, ignored] = std::mismatch(actual->begin(), actual->end(), expected.begin());
    EXPECT_EQ(at, actual->end()) << "first difference at offset 0x" << std::hex
                                 << (at - actual->begin());
}

// ---- Golden runs

// Runs the parameter file typed as typed_name and compares standard error and
// the list file with the golden files of stem.
void expect_golden_run(const ScratchDir& dir, const std::string& typed_name,
                       const std::string& stem) {
    const ProcessResult result = run_in(dir, {typed_name});
    EXPECT_EQ(after_banner(result), golden(stem + ".err"));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(masked_list(dir.read_file(stem + ".LST").value_or("")), golden(stem + ".LST"));
}

// The mode table with the given entries set and all others not set.
std::array<std::uint8_t, 16> mode_table(std::initializer_list<std::pair<int, std::uint8_t>> set) {
    std::array<std::uint8_t, 16> table;
    table.fill(0xFF);
    for (const auto& [ch, card] : set) {
        table[ch] = card;
    }
    return table;
}

TEST(RunOutputs, TheExampleNodeGivesItsGoldenOutputs) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("QX1ABC.PAR", read_source_file("examples/QX1ABC.PAR")));
    expect_golden_run(dir, "QX1ABC.PAR", "QX1ABC");

    ConfigBytes b = default_block(NormalImage, 0, std::string_view("QX1ABC\0", 7));
    b[9] = 9;                                // MYCALL qx1abc 0 9: ssid_high
    b[10] = 0x04, b[11] = 0xD2;              // SYSOP 1234, high byte first
    b[16] = 2;                               // SPEED 8
    put(b, 17, "QX1BBS\x31");                // MAIL qx1bbs-1
    b[24 + 1] = 5;                           // PARMS s 5 1
    b[56 + 2] = 0x00, b[57 + 2] = 0x10;      // MODE 1 1200 d: flags, low byte first
    b[88 + 2] = 0x00, b[89 + 2] = 0x0C;      // baud 12
    put(b, 120, "QX1XYZ\x32\x01\x81");       // LINKS 1 qx1xyz-2 #: call, port 1, '#'
    const auto table = mode_table({{1, 1}}); // TERMINAL 1
    expect_same_binary(dir.read_file("QX1ABC.BIN"), expected_binary(NormalImage, b, table));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"QX1ABC.BIN", "QX1ABC.LST", "QX1ABC.PAR"}));
}

TEST(RunOutputs, ASolomasterNodeWithLinksGivesItsGoldenOutputs) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("SOLO.PAR", golden("SOLO.PAR")));
    expect_golden_run(dir, "solo.par", "SOLO");

    ConfigBytes b = default_block(SoloImage, 1, std::string_view("SOLO  \0", 7));
    put(b, 0, std::string_view("QX3NOD\0", 7));                // MYCALL qx3nod 1 12
    b[8] = 1, b[9] = 12;                                       // ssid_low, ssid_high
    b[12] = 0x80, b[13] = 0x08;                                // IO 15 1, IO 3 1: high byte first
    b[14] = 0;                                                 // NOCOMPRESS
    b[15] = 120;                                               // PARMS i 120
    b[16] = 4;                                                 // SPEED 16
    put(b, 17, std::string_view("QX3BBS\0", 7));               // MAIL qx3bbs: no SSID
    b[24 + 1] = 3;                                             // PARMS s 3 1
    b[24 + 15] = 12;                                           // PARMS s 12 15
    b[40 + 2] = 40;                                            // PARMS t 40 2
    b[56 + 2] = 0x06, b[57 + 2] = 0x10;                        // MODE 1 9600 dsy: d, s, y
    b[88 + 2] = 0x00, b[89 + 2] = 0x60;                        // baud 96
    b[56 + 4] = 0x00, b[57 + 4] = 0x21;                        // MODE 2 1200 tc: t, c
    b[88 + 4] = 0x00, b[89 + 4] = 0x0C;                        // baud 12
    b[56 + 30] = 0x00, b[57 + 30] = 0x4E;                      // MODE 15 115200 rzmu: r, z, m, u
    b[88 + 30] = 0x04, b[89 + 30] = 0x80;                      // baud 1152
    put(b, 120 + 0, "QX4ABC\x30\x01\x01");                     // LINKS 1 qx4abc-0 $
    put(b, 120 + 9, "QX5DEF\x37\x80\x06");                     // LINKS qx4abc qx5def-7 >: via row 0
    put(b, 120 + 18, "QX3NOD\x32\x0F");                        // LINKS 15 qx3nod-2: port 15,
    b[120 + 26] = 0x00;                                        // no parameter
    put(b, 120 + 27, std::string_view("QX6GHI\0\x02\x08", 9)); // LINKS 2 qx6ghi @
    const auto table = mode_table({{1, 1}, {2, 0}});           // TERMINAL 1, AX25 2
    expect_same_binary(dir.read_file("SOLO.BIN"), expected_binary(SoloImage, b, table));
}

// ---- The binary file's layout, checked part by part

TEST(RunOutputs, BinaryFileHoldsEachPartWhereTheNodeLooksForIt) {
    ScratchDir dir;
    std::string file = "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nTERMINAL 3\nAX25 5\n";
    for (char c = 'a'; c < 'a' + 20; ++c) { // twenty new links: the normal master takes nineteen
        file += std::string("LINKS 1 q") + c + "1ab\n";
    }
    file += "END\n";
    ASSERT_TRUE(dir.write_file("NODE.PAR", file));
    const ProcessResult result = run_in(dir, {"NODE.PAR"});
    EXPECT_EQ(after_banner(result), "\nCompiling parameter file..."
                                    "\nLine  25: warning: link table full"
                                    "\n1 warning(s) encountered\n"
                                    "\nWriting binary file \"NODE.BIN\"... OK!"
                                    "\nWriting list file \"NODE.LST\"... OK!\n");
    EXPECT_EQ(result.exit_status, 0);
    const std::string out = dir.read_file("NODE.BIN").value_or("");
    ASSERT_EQ(out.size(), 65536u);
    auto byte = [&](std::size_t offset) { return static_cast<std::uint8_t>(out[offset]); };

    for (std::size_t i = 0; i < Ax25CardProgram.size(); ++i) {
        ASSERT_EQ(byte(i), 0xFF ^ Ax25CardProgram[i]) << i;
    }
    for (std::size_t i = 0; i < TerminalCardProgram.size(); ++i) {
        ASSERT_EQ(byte(0x3B40 + i), 0xFF ^ TerminalCardProgram[i]) << i;
    }
    for (std::size_t i = 0x7944; i < 0x7FF0; ++i) {
        ASSERT_EQ(byte(i), 0xFF) << i;
    }
    for (std::size_t ch = 0; ch < 16; ++ch) { // TERMINAL 3 and AX25 5, the rest not set
        EXPECT_EQ(byte(0x7FF0 + ch), ch == 3 ? 0x01 : ch == 5 ? 0x00 : 0xFF) << ch;
    }
    const std::uint16_t sum =
        static_cast<std::uint16_t>(sum_of(out, 0x8000, 0xFE00) + sum_of(out, 0xFF00, 0xFFFC));
    EXPECT_EQ(byte(0xFFFC), sum >> 8);
    EXPECT_EQ(byte(0xFFFD), sum & 0xFF);

    EXPECT_EQ(byte(0x8000 + 16), 2);                // master_speed
    EXPECT_EQ(byte(0x8000 + 24 + 1), 0);            // channel_ssid[1]
    EXPECT_EQ(byte(0x8000 + 57 + 2), 0x00);         // channel_flags[1], high byte: defined
    EXPECT_EQ(byte(0x8000 + 89 + 2), 12);           // channel_baud[1], low byte
    EXPECT_EQ(out.substr(0x8000 + 120 + 9 * 18, 9), // link row 18: the nineteenth link
              std::string("QS1AB \0\x01\0", 9));
    EXPECT_EQ(byte(0x8000 + 120 + 9 * 19), 0); // row 19 stays free
    // The master's entry code right behind its configuration area is untouched.
    EXPECT_TRUE(std::equal(NormalImage.begin() + 296, NormalImage.begin() + 300,
                           reinterpret_cast<const std::uint8_t*>(out.data()) + 0x8000 + 296));
    // Past the block, the master is exactly as supplied but for the checksum.
    EXPECT_TRUE(std::equal(NormalImage.begin() + 300, NormalImage.begin() + 0x7FFC,
                           reinterpret_cast<const std::uint8_t*>(out.data()) + 0x8000 + 300));
    EXPECT_TRUE(std::equal(NormalImage.begin() + 0x7FFE, NormalImage.end(),
                           reinterpret_cast<const std::uint8_t*>(out.data()) + 0xFFFE));
}

// ---- Names

// The last component's own extension gives way; directories stay as typed, dots and all, and a
// second name the operator typed is created as typed.
TEST(RunOutputs, NamesBothFilesAfterTheLastComponent) {
    struct Case {
        const char* parameter_file; // as stored in the scratch directory
        std::vector<std::string> arguments;
        const char* run_in;               // subdirectory the run starts in, "" for the top
        std::vector<std::string> written; // as they then stand, relative to the top
    };
    const Case cases[] = {
        {"node.txt", {"node.txt"}, "", {"NODE.BIN", "NODE.LST"}},
        {"NODE.TXT", {"NODE.TXT", "OUT.EPR"}, "", {"OUT.EPR", "OUT.LST"}},
        {"NODE.TXT", {"NODE.TXT", "out"}, "", {"OUT.LST", "out"}},
        {"NODE", {"NODE"}, "", {"NODE.BIN", "NODE.LST"}},
        {"NODE.TXT", {"..\\NODE.TXT"}, "sub", {"NODE.BIN", "NODE.LST"}},
        {"cfg.d/NODE.TXT", {"CFG.D\\NODE.TXT"}, "", {"cfg.d/NODE.BIN", "cfg.d/NODE.LST"}},
        {"cfg.d/qx7abc.par", {"cfg.d/qx7abc.par", "cfg.d/QX7ABC.BIN"}, "",
         {"cfg.d/QX7ABC.BIN", "cfg.d/QX7ABC.LST"}},
        {"NODE.V2.PAR", {"NODE.V2.PAR"}, "", {"NODE.V2.BIN", "NODE.V2.LST"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(dir.make_dir("sub"));
        ASSERT_TRUE(dir.make_dir("cfg.d"));
        ASSERT_TRUE(dir.write_file(c.parameter_file, kCleanFile));
        const ProcessResult result = run_in(dir, c.arguments, {.working_dir = dir.file(c.run_in)});
        EXPECT_EQ(result.exit_status, 0) << c.arguments[0];
        std::vector<std::string> expected = {"cfg.d", "sub"};
        for (const std::string& name : c.written) {
            EXPECT_TRUE(dir.read_file(name)) << c.arguments[0] << ": " << name;
            if (name.find('/') == std::string::npos) {
                expected.push_back(name);
            }
        }
        if (std::string(c.parameter_file).find('/') == std::string::npos) {
            expected.push_back(c.parameter_file);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.list(), expected) << c.arguments[0];
    }
}

TEST(RunOutputs, ShowsTheUpperCasedNamesAndWritesAnExistingLowerCaseFile) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("node.par", kCleanFile));
    ASSERT_TRUE(dir.write_file("node.lst", "old list"));
    const ProcessResult result = run_in(dir, {"node.par"});
    EXPECT_EQ(after_banner(result), kCleanCompile + "\nWriting binary file \"NODE.BIN\"... OK!"
                                                    "\nWriting list file \"NODE.LST\"... OK!\n");
    EXPECT_EQ(result.exit_status, 0);
    // The existing list file is replaced without a question, under its own name.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "node.lst", "node.par"}));
    EXPECT_NE(dir.read_file("node.lst"), "old list");
}

TEST(RunOutputs, RefusesAListFileThatWouldReplaceAFileOfTheRun) {
    const std::string refusal = "\n\aList file would replace an input or output file\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"the parameter file", {"NODE.LST"}},
        {"the parameter file under another name", {"node.lst", "here/node.bin"}},
        {"the binary file", {"NODE.LST", "OUT.LST"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.LST", kCleanFile));
        ASSERT_EQ(symlink(".", dir.file("HERE").c_str()), 0);
        const ProcessResult result = run_in(dir, c.arguments);
        EXPECT_EQ(after_banner(result), kCleanCompile + refusal) << c.what;
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"HERE", "NODE.LST"})) << c.what;
        EXPECT_EQ(dir.read_file("NODE.LST"), kCleanFile) << c.what;
    }
}

// ---- The overwrite question

TEST(RunOutputs, ReplacesAnExistingBinaryFileOnlyWhenTheAnswerIsYes) {
    struct Case {
        const char* answer; // what standard input holds; empty: it ends at once
        bool replaced;
    };
    const Case cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"\n", false}, {"", false}};
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
        ASSERT_TRUE(dir.write_file("NODE.BIN", "old binary"));
        const ProcessResult result = run_in(dir, {"NODE.PAR"}, {.stdin_text = c.answer});
        const std::string asked = kCleanCompile + kQuestion;
        if (c.replaced) {
            EXPECT_EQ(after_banner(result), asked + "\nWriting binary file \"NODE.BIN\"... OK!"
                                                    "\nWriting list file \"NODE.LST\"... OK!\n")
                << c.answer;
            EXPECT_EQ(result.exit_status, 0) << c.answer;
            EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u) << c.answer;
        } else {
            EXPECT_EQ(after_banner(result), asked) << c.answer;
            EXPECT_EQ(result.exit_status, 1) << c.answer;
            EXPECT_EQ(dir.read_file("NODE.BIN"), "old binary") << c.answer;
            EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.PAR"}))
                << c.answer; // no list file either
        }
    }
}

TEST(RunOutputs, AFileWithErrorsWritesNothingEvenWhenBothOutputsExist) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", "SPEED 10\nMODE 1 1200\nEND\n"));
    ASSERT_TRUE(dir.write_file("NODE.BIN", "old binary"));
    ASSERT_TRUE(dir.write_file("NODE.LST", "old list"));
    const ProcessResult result = run_in(dir, {"NODE.PAR"}, {.stdin_text = "y"});
    EXPECT_EQ(after_banner(result), "\nCompiling parameter file..."
                                    "\nLine   1: parameter out of range"
                                    "\nLine   3: master speed undefined"
                                    "\nLine   3: warning: No userport defined"
                                    "\n2 error(s) encountered\n\a");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.read_file("NODE.BIN"), "old binary");
    EXPECT_EQ(dir.read_file("NODE.LST"), "old list");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR"}));
}

// ---- Links met on the way to an output

// A run as root in a sticky, world-writable directory such as /tmp, where another user may
// plant links: a link is followed only where the kernel's protection would follow it, so a
// planted one can never turn the run against a file elsewhere.
TEST(RunOutputs, FollowsALinkInASharedDirectoryOnlyAsTheKernelWould) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a link that another user owns needs root";
    }
    constexpr uid_t kMine = 0;
    constexpr uid_t kOther = test::kUnprivilegedId;
    struct Link {
        const char* name; // in the run's directory
        const char* target;
        uid_t owner;
    };
    struct Case {
        const char* what;
        mode_t directory_mode;
        uid_t directory_owner;
        std::vector<Link> links;
        std::vector<std::string> arguments;
        std::string after_compile;
        bool victim_written;
    };
    const std::string written = "\nWriting binary file \"NODE.BIN\"... OK!"
                                "\nWriting list file \"NODE.LST\"... OK!\n";
    const Case cases[] = {
        {"another user's list file link", 01777, kMine, {{"NODE.LST", "../VICTIM", kOther}},
         {"NODE.PAR"}, "\n\aCan't open list file\n", false},
        {"another user's binary file link", 01777, kMine, {{"NODE.BIN", "../VICTIM", kOther}},
         {"NODE.PAR"}, "\n\aCan't open output file\n", false},
        {"another user's link as a directory", 01777, kMine, {{"OUT", "../real", kOther}},
         {"NODE.PAR", "OUT/NODE.BIN"}, "\n\aCan't open output file\n", false},
        {"another user's link at the end of the user's own", 01777, kMine,
         {{"NODE.LST", "HOP", kMine}, {"HOP", "../VICTIM", kOther}}, {"NODE.PAR"},
         "\n\aCan't open list file\n", false},
        {"the user's own link", 01777, kMine, {{"NODE.LST", "../VICTIM", kMine}}, {"NODE.PAR"},
         written, true},
        {"a link of the directory's owner", 01777, kOther, {{"NODE.LST", "../VICTIM", kOther}},
         {"NODE.PAR"}, written, true},
        {"another user's link in a directory that is not shared", 0755, kMine,
         {{"NODE.LST", "../VICTIM", kOther}}, {"NODE.PAR"}, written, true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(dir.make_dir("run"));
        ASSERT_TRUE(dir.make_dir("real"));
        ASSERT_TRUE(dir.write_file("run/NODE.PAR", kCleanFile));
        ASSERT_TRUE(dir.write_file("VICTIM", "victim"));
        for (const Link& link : c.links) {
            const std::string path = dir.file("run/" + std::string(link.name));
            ASSERT_EQ(symlink(link.target, path.c_str()), 0);
            ASSERT_EQ(lchown(path.c_str(), link.owner, link.owner), 0);
        }
        ASSERT_EQ(chown(dir.file("run").c_str(), c.directory_owner, c.directory_owner), 0);
        ASSERT_EQ(chmod(dir.file("run").c_str(), c.directory_mode), 0);
        const ProcessResult result = run_in(dir, c.arguments, {.working_dir = dir.file("run")});
        EXPECT_EQ(after_banner(result), kCleanCompile + c.after_compile) << c.what;
        EXPECT_EQ(result.exit_status, c.victim_written ? 0 : 1) << c.what;
        const std::optional<std::string> victim = dir.read_file("VICTIM");
        EXPECT_EQ(victim != "victim", c.victim_written) << c.what;
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"VICTIM", "real", "run"})) << c.what;
        EXPECT_EQ(std::filesystem::is_empty(dir.file("real")), true) << c.what;
        if (!c.victim_written) { // nothing written at all: the run holds the file and the links
            const auto entries = std::distance(std::filesystem::directory_iterator(dir.file("run")),
                                               std::filesystem::directory_iterator());
            EXPECT_EQ(static_cast<std::size_t>(entries), 1 + c.links.size()) << c.what;
        }
    }
}

// ---- Modes

TEST(RunOutputs, NewFilesGetThePlainCreateModeAndReplacedOnesKeepTheirs) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.write_file("NODE.BIN", "old binary"));
    ASSERT_EQ(chmod(dir.file("NODE.BIN").c_str(), 0640), 0);
    const mode_t old_mask = umask(0002); // the child inherits it
    const ProcessResult result = run_in(dir, {"NODE.PAR"}, {.stdin_text = "y"});
    umask(old_mask);
    ASSERT_EQ(result.exit_status, 0);
    auto permissions = [&](const char* name) {
        struct stat status {};
        stat(dir.file(name).c_str(), &status);
        return status.st_mode & 07777;
    };
    EXPECT_EQ(permissions("NODE.BIN"), 0640u);
    EXPECT_EQ(permissions("NODE.LST"), 0664u);
}

// ---- Information for Linux users

TEST(RunOutputs, HelpAndVersionAnswerOnStandardOutput) {
    ScratchDir dir;
    const ProcessResult help = run_in(dir, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.stderr_text, "");
    const std::string usage = "Usage:\n\tREZED <parameter file> [<binary output file>]\n";
    EXPECT_EQ(help.stdout_text.substr(0, usage.size()), usage);
    for (const char* option : {"-y, --yes", "-q, --quiet", "--diagnostics=gnu",
                               "--diagnostics=classic", "\t--  ", "--help", "--version"}) {
        EXPECT_NE(help.stdout_text.find(option), std::string::npos) << option;
    }
    const ProcessResult version = run_in(dir, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.stderr_text, "");
    // --version names the stand-ins the build carries, and only when it carries any.
    EXPECT_EQ(version.stdout_text, test::expected_version("rezed"));
    EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

} // namespace
} // namespace rezed
