// Whole runs of the built program with the command lines of a Linux operator:
// options, names in any case, devices, named pipes and standard output as the
// binary output, and a binary output that is the parameter file itself.
#include "tests/support/expected_banner.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::expected_banner;

using test::kCleanCompile;
using test::kCleanFile;
using test::kQuestion;
using test::run_rezed_in;

// Two errors and a warning.
constexpr const char* kFaultyFile = "SPEED 10\nMODE 1 1200\nEND\n";
const std::string kFaultyDiagnostics = "\nLine   1: parameter out of range"
                                       "\nLine   3: master speed undefined"
                                       "\nLine   3: warning: No userport defined"
                                       "\n2 error(s) encountered\n\a";
const std::string kWritten = "\nWriting binary file \"NODE.BIN\"... OK!"
                             "\nWriting list file \"NODE.LST\"... OK!\n";
const std::string kTryHelp = "Try 'rezed --help'.\n";
constexpr std::size_t kImageSize = 65536;

// A directory `dev` in dir holding the character devices null and full and a block device
// loop: nodes of their own where the tests may make them (as root, where a run that wrongly
// replaced a device would otherwise replace the system's), else a link to /dev, whose devices
// an ordinary user cannot replace.
void make_devices(const ScratchDir& dir) {
    if (geteuid() != 0) {
        ASSERT_EQ(symlink("/dev", dir.file("dev").c_str()), 0);
        return;
    }
    ASSERT_TRUE(dir.make_dir("dev"));
    ASSERT_EQ(mknod(dir.file("dev/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(dir.file("dev/full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(mknod(dir.file("dev/loop0").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
}

// A listening-free Unix socket at name, which no run may take as its output.
void make_socket(const ScratchDir& dir, const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.file(name);
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

std::vector<std::string> entries_of(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* stream = opendir(path.c_str())) {
        while (const dirent* entry = readdir(stream)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(stream);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What stands in a run's directory before it starts: NODE.PAR, a faulty Cfg/Bad.Par, a file
// whose name begins with '-', a link to NODE.PAR, the devices, a socket.
void prepare(const ScratchDir& dir) {
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.make_dir("Cfg"));
    ASSERT_TRUE(dir.write_file("Cfg/Bad.Par", kFaultyFile));
    ASSERT_TRUE(dir.write_file("-x.par", kCleanFile));
    ASSERT_EQ(symlink("NODE.PAR", dir.file("LINK.PAR").c_str()), 0);
    make_devices(dir);
    make_socket(dir, "SOCK");
}

struct LineCase {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> existing; // further files: name, content
    std::string stdin_text;
    bool banner;             // whether standard error begins with the banner
    std::string stderr_text; // after the banner, if any
    int exit_status;
    std::vector<std::string> created; // new entries of the directory, sorted
    std::size_t stdout_size;          // bytes on standard output
};

TEST(CommandLine, RunsAsEachCommandLineAsks) {
    // A row a command line reads better than a field a line.
    // clang-format off
    const LineCase cases[] = {
        // ---- options
        {"-y replaces without the question", {"-y", "NODE.PAR"}, {{"NODE.BIN", "old"}}, "",
         true, kCleanCompile + kWritten, 0, {"NODE.LST"}, 0},
        {"--yes counts wherever it stands", {"NODE.PAR", "--yes"}, {{"NODE.BIN", "old"}}, "",
         true, kCleanCompile + kWritten, 0, {"NODE.LST"}, 0},
        {"without -y the question stays", {"NODE.PAR"}, {{"NODE.BIN", "old"}}, "n", true,
         kCleanCompile + kQuestion, 1, {}, 0},
        {"-q: no banner, no progress", {"-q", "NODE.PAR"}, {}, "", false, " 4 lines\n", 0,
         {"NODE.BIN", "NODE.LST"}, 0},
        {"--quiet keeps the question", {"--quiet", "NODE.PAR"}, {{"NODE.BIN", "old"}}, "n",
         false, " 4 lines" + kQuestion, 1, {}, 0},
        {"-q keeps diagnostics and the summary", {"-q", "cfg/bad.par"}, {}, "", false,
         kFaultyDiagnostics,
         1, {}, 0},
        {"-q does not count as an argument", {"-q", "/?"}, {}, "", false,
         "Usage:\n\tREZED <parameter file> [<binary output file>]\n", 1, {}, 0},
        {"--diagnostics=gnu names the file as opened", {"--diagnostics=gnu", "cfg/bad.par"}, {},
         "", true,
         "\nCompiling parameter file..."
         "\nCfg/Bad.Par:1:7: error: parameter out of range"
         "\nCfg/Bad.Par:1:7: note: the master clock is 4, 8, 12 or 16 MHz"
         "\nCfg/Bad.Par:3:1: error: master speed undefined"
         "\nCfg/Bad.Par:3:1: warning: No userport defined"
         "\n2 error(s) encountered\n\a",
         1, {}, 0},
        {"--diagnostics=classic is the default", {"cfg/bad.par", "--diagnostics", "classic"}, {},
         "", true,
         "\nCompiling parameter file..." + kFaultyDiagnostics,
         1, {}, 0},
        {"a bad value", {"--diagnostics=xml", "NODE.PAR"}, {}, "", false,
         "rezed: unknown option '--diagnostics=xml'\n" + kTryHelp, 1, {}, 0},
        {"a missing value", {"NODE.PAR", "--diagnostics"}, {}, "", false,
         "rezed: option '--diagnostics' needs a value\n" + kTryHelp, 1, {}, 0},
        {"an unknown letter", {"NODE.PAR", "-o", "out.bin"}, {}, "", false,
         "rezed: unknown option '-o'\n" + kTryHelp, 1, {}, 0},
        {"an unknown letter among known ones", {"NODE.PAR", "-yxq"}, {}, "", false,
         "rezed: unknown option '-yxq'\n" + kTryHelp, 1, {}, 0},
        {"an unknown long option", {"--output=x", "NODE.PAR"}, {}, "", false,
         "rezed: unknown option '--output=x'\n" + kTryHelp, 1, {}, 0},
        {"a value for an option without one", {"--yes=1", "NODE.PAR"}, {}, "", false,
         "rezed: unknown option '--yes=1'\n" + kTryHelp, 1, {}, 0},
        {"a name beginning with '-'", {"-x.par"}, {}, "", false,
         "rezed: unknown option '-x.par'\n" + kTryHelp, 1, {}, 0},
        {"... follows --", {"--", "-x.par"}, {}, "", true,
         kCleanCompile + "\nWriting binary file \"-X.BIN\"... OK!"
                         "\nWriting list file \"-X.LST\"... OK!\n",
         0, {"-X.BIN", "-X.LST"}, 0},
        {"'-' is no parameter file", {"-", "OUT.BIN"}, {}, "", false,
         "rezed: unknown option '-'\n" + kTryHelp, 1, {}, 0},
        {"a third name", {"NODE.PAR", "OUT.BIN", "MORE"}, {}, "", false,
         "rezed: too many arguments\n" + kTryHelp, 1, {}, 0},
        {"a third name after --", {"--", "NODE.PAR", "OUT.BIN", "MORE"}, {}, "", false,
         "rezed: too many arguments\n" + kTryHelp, 1, {}, 0},
        // ---- names
        {"an empty output name", {"NODE.PAR", ""}, {}, "", true,
         kCleanCompile + "\n\aCan't open output file\n", 1, {}, 0},
        {"an exact name wins over its upper-cased form", {"node.par"}, {{"node.par", kFaultyFile}},
         "", true,
         "\nCompiling parameter file..." + kFaultyDiagnostics,
         1, {}, 0},
        {"a new output is created as typed, shown upper-cased", {"node.par", "out.bin"}, {}, "",
         true,
         kCleanCompile + "\nWriting binary file \"OUT.BIN\"... OK!"
                         "\nWriting list file \"OUT.LST\"... OK!\n",
         0, {"OUT.LST", "out.bin"}, 0},
        // ---- the parameter file is never the binary output
        {"the same file spelled otherwise", {"NODE.PAR", "./NODE.PAR"}, {}, "", true,
         "Same filename for input and output\n", 1, {}, 0},
        {"... through a directory and back", {"NODE.PAR", "cfg/../node.par"}, {}, "", true,
         "Same filename for input and output\n", 1, {}, 0},
        {"... through a link", {"NODE.PAR", "link.par"}, {}, "", true,
         "Same filename for input and output\n", 1, {}, 0},
        {"... as the default name", {"NODE.BIN"}, {{"NODE.BIN", kCleanFile}}, "y", true,
         "Same filename for input and output\n", 1, {}, 0},
        // ---- what the binary output may be
        {"standard output", {"NODE.PAR", "-"}, {}, "", true,
         kCleanCompile + "\nWriting binary file \"-\"... OK!"
                         "\nWriting list file \"NODE.LST\"... OK!\n",
         0, {"NODE.LST"}, kImageSize},
        {"a character device: no question, list file after the parameter file",
         {"NODE.PAR", "dev/null"}, {}, "", true,
         kCleanCompile + "\nWriting binary file \"DEV/NULL\"... OK!"
                         "\nWriting list file \"NODE.LST\"... OK!\n",
         0, {"NODE.LST"}, 0},
        {"a device that refuses the bytes", {"NODE.PAR", "dev/full"}, {}, "", true,
         kCleanCompile + "\nWriting binary file \"DEV/FULL\"...\n\aFile write error\n", 1, {},
         0},
        {"a block device", {"NODE.PAR", "dev/loop0"}, {}, "", true,
         kCleanCompile + "\n\aCan't open output file\n", 1, {}, 0},
        {"a directory", {"NODE.PAR", "cfg"}, {}, "y", true,
         kCleanCompile + "\n\aCan't open output file\n", 1, {}, 0},
        {"a socket", {"NODE.PAR", "sock"}, {}, "y", true,
         kCleanCompile + "\n\aCan't open output file\n", 1, {}, 0},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        ScratchDir dir;
        prepare(dir);
        for (const auto& [name, content] : c.existing) {
            ASSERT_TRUE(dir.write_file(name, content));
        }
        const std::vector<std::string> before = dir.list();
        const std::vector<std::string> devices_before = entries_of(dir.file("dev"));
        const ProcessResult result = run_rezed_in(dir, c.arguments, {.stdin_text = c.stdin_text});
        EXPECT_EQ(result.stderr_text, (c.banner ? expected_banner() : "") + c.stderr_text)
            << c.what;
        EXPECT_EQ(result.exit_status, c.exit_status) << c.what;
        EXPECT_EQ(result.stdout_text.size(), c.stdout_size) << c.what;
        std::vector<std::string> created;
        const std::vector<std::string> after = dir.list();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(created));
        EXPECT_EQ(created, c.created) << c.what;
        EXPECT_EQ(entries_of(dir.file("dev")), devices_before) << c.what; // nothing made there
        EXPECT_EQ(dir.read_file("NODE.PAR"), kCleanFile) << c.what;
        for (const auto& [name, content] : c.existing) {
            if (c.exit_status != 0) {
                EXPECT_EQ(dir.read_file(name), content) << c.what << ": " << name;
            }
        }
    }
}

// A named pipe read by another process and standard output carry the same image, byte for
// byte, as the file a run writes; neither is asked about.
TEST(CommandLine, ANamedPipeAndStandardOutputCarryTheImage) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_EQ(run_rezed_in(dir, {"NODE.PAR"}).exit_status, 0);
    const std::optional<std::string> image = dir.read_file("NODE.BIN");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), kImageSize);
    ASSERT_EQ(mkfifo(dir.file("PIPE").c_str(), 0666), 0);

    ProcessResult reader;
    std::thread reading([&] {
        reader = run_process({"/bin/sh", "-c", "cat PIPE"}, {.working_dir = dir.path()});
    });
    const ProcessResult to_pipe = run_rezed_in(dir, {"NODE.PAR", "pipe"}, {.stdin_text = "n"});
    reading.join();
    EXPECT_EQ(to_pipe.stderr_text, expected_banner() + kCleanCompile +
                                       "\nWriting binary file \"PIPE\"... OK!"
                                       "\nWriting list file \"NODE.LST\"... OK!\n");
    EXPECT_EQ(to_pipe.exit_status, 0);
    EXPECT_EQ(reader.stdout_text, *image);

    const ProcessResult to_stdout = run_rezed_in(dir, {"-q", "NODE.PAR", "-"});
    EXPECT_EQ(to_stdout.stderr_text, " 4 lines\n");
    EXPECT_EQ(to_stdout.exit_status, 0);
    EXPECT_EQ(to_stdout.stdout_text, *image);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR", "PIPE"}));
}

// Every name rezed prints opens in rezed-inspect, as printed and as the operator typed it.
TEST(CommandLine, NamesRezedPrintsOpenInRezedInspect) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("cfg"));
    ASSERT_TRUE(dir.write_file("cfg/mynode.par", kCleanFile));
    const ProcessResult run = run_rezed_in(dir, {"cfg/mynode.par"});
    EXPECT_EQ(run.stderr_text, expected_banner() + kCleanCompile +
                                   "\nWriting binary file \"CFG/MYNODE.BIN\"... OK!"
                                   "\nWriting list file \"CFG/MYNODE.LST\"... OK!\n");
    EXPECT_EQ(entries_of(dir.file("cfg")),
              (std::vector<std::string>{"MYNODE.BIN", "MYNODE.LST", "mynode.par"}));
    for (const char* name : {"CFG/MYNODE.BIN", "cfg/mynode.bin", "CFG\\MYNODE.BIN"}) {
        const ProcessResult inspected =
            run_process({REZED_INSPECT_EXE, name}, {.working_dir = dir.path()});
        EXPECT_EQ(inspected.exit_status, 0) << name << ": " << inspected.stderr_text;
        EXPECT_NE(inspected.stdout_text.find(std::string("\nImage File: ") + name + "\n"),
                  std::string::npos)
            << name;
    }
}

// Standard output appending to the parameter file is the parameter file.
TEST(CommandLine, StandardOutputOntoTheParameterFileIsRefused) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "exec \"$0\" NODE.PAR - >> NODE.PAR", REZED_EXE},
                    {.working_dir = dir.path()});
    EXPECT_EQ(result.stderr_text, expected_banner() + "Same filename for input and output\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.read_file("NODE.PAR"), kCleanFile);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.PAR"});
}

// ---- On the operator's terminal

class OnATerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.write_file("NODE.PAR", kCleanFile));
        ASSERT_TRUE(dir_.write_file("NODE.BIN", "old"));
    }

    ScratchDir dir_;
};

TEST_F(OnATerminal, CtrlZStopsTheQuestionAndFgAsksAgain) {
    TerminalSession session({REZED_EXE, "NODE.PAR"}, dir_.path());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_shown("delete original <Y/N>? "));
    ASSERT_TRUE(session.wait_for_one_key_mode());
    session.type("\x1A"); // Ctrl-Z
    ASSERT_TRUE(session.wait_until_stopped()) << session.shown();
    EXPECT_NE(session.settings().c_lflag & ICANON, 0u); // the shell gets its line mode back
    session.continue_in_foreground();
    ASSERT_TRUE(session.wait_for_shown("delete original <Y/N>? ", 2)) << session.shown();
    ASSERT_TRUE(session.wait_for_one_key_mode());
    session.type("y");
    EXPECT_EQ(session.finish(), 0) << session.shown();
    EXPECT_NE(session.shown().find("Writing list file \"NODE.LST\"... OK!"), std::string::npos);
    EXPECT_EQ(dir_.read_file("NODE.BIN").value_or("").size(), kImageSize);
}

// After a refusing key the shell's prompt starts on a line of its own; a redirected standard
// error keeps its bytes.
TEST_F(OnATerminal, ARefusingKeyEndsTheLine) {
    struct Case {
        const char* what;
        std::string key;
        std::string shown_end; // the terminal echoes ESC as ^[
    };
    const Case cases[] = {
        {"n", "n", "<Y/N>? n\r\n"},
        {"a lone ESC", "\x1B", "<Y/N>? ^[\r\n"},
        {"an arrow key", "\x1B[A", "<Y/N>? ^[[A\r\n"},
    };
    for (const Case& c : cases) {
        TerminalSession session({REZED_EXE, "NODE.PAR"}, dir_.path());
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.wait_for_one_key_mode());
        session.type(c.key);
        EXPECT_EQ(session.finish(), 1) << c.what;
        EXPECT_TRUE(session.shown().ends_with(c.shown_end)) << c.what << ": " << session.shown();
        EXPECT_EQ(dir_.read_file("NODE.BIN"), "old") << c.what;
    }

    TerminalSession redirected({REZED_EXE, "NODE.PAR"}, dir_.path(),
                               {.stderr_file = dir_.file("ERR")});
    ASSERT_TRUE(redirected.started());
    ASSERT_TRUE(redirected.wait_for_one_key_mode());
    redirected.type("n");
    EXPECT_EQ(redirected.finish(), 1);
    EXPECT_EQ(dir_.read_file("ERR"), expected_banner() + kCleanCompile + kQuestion);
}

TEST_F(OnATerminal, NoImageIsShownOnTheTerminal) {
    TerminalSession session({REZED_EXE, "NODE.PAR", "-"}, dir_.path(),
                            {.stderr_file = dir_.file("ERR")});
    ASSERT_TRUE(session.started());
    EXPECT_EQ(session.finish(), 1);
    EXPECT_EQ(session.shown(), "");
    EXPECT_EQ(dir_.read_file("ERR"),
              expected_banner() + kCleanCompile + "\n\aBinary output to a terminal refused\n");
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"ERR", "NODE.BIN", "NODE.PAR"}));
}

} // namespace
} // namespace rezed
