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
// Both names derive from NODE.PAR by changing the extension, so this text fits just those runs
// that name no output or the default one.
const std::string kWritten = "\nWriting binary file \"NODE.BIN\"... OK!"
                             "\nWriting list file \"NODE.LST\"... OK!\n";
const std::string kTryHelp = "Try 'rezed --help'.\n";
// Used for files and for standard output alike, so a truncated or padded image fails in either
// place.
constexpr std::size_t kImageSize = 65536;

// A directory `dev` in dir holding the character devices null and full and a block device
// loop: nodes of their own where the tests may make them (as root, where a run that wrongly
// replaced a device would otherwise replace the system's), else a link to /dev, whose devices
// an ordinary user cannot replace.
void make_devices(const ScratchDir& dir) {
    if (geteuid() != 0) {
        // ASSERT macros return from the function they stand in, which is why these helpers return
        // void. A failure here is recorded, but the caller goes on with its next statement.
        ASSERT_EQ(symlink("/dev", dir.file("dev").c_str()), 0);
        return;
    }
    ASSERT_TRUE(dir.make_dir("dev"));
    // Linux numbers its devices by major and minor: 1:3 is null, 1:7 is full, which fails writes
    // for lack of space, and block device 7:0 is the first loop device.
    ASSERT_EQ(mknod(dir.file("dev/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(dir.file("dev/full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(mknod(dir.file("dev/loop0").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
}

// A listening-free Unix socket at name, which no run may take as its output.
void make_socket(const ScratchDir& dir, const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroing the whole address also supplies the terminator, because the copy below moves the
    // path's characters without one.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.file(name);
    // Strictly less, so that at least one zero byte remains behind the path. A deep temporary
    // directory could exceed this short array, and the copy would then run past it.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    // Binding creates the directory entry. It outlives the descriptor, so closing the socket
    // afterwards still leaves SOCK in place for the run.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A directory that cannot be opened gives an empty list, not a failure, so a comparison of two
// such lists succeeds.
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
    // readdir promises no order; sorting makes two listings comparable and lets them be checked
    // against a fixed list. Capitals sort before small letters, so MYNODE.LST precedes mynode.par.
    std::sort(names.begin(), names.end());
    return names;
}

// What stands in a run's directory before it starts: NODE.PAR, a faulty Cfg/Bad.Par, a file
// whose name begins with '-', a link to NODE.PAR, the devices, a socket.
void prepare(const ScratchDir& dir) {
    // The entries are spelled in mixed case on purpose: the cases type cfg, link.par and sock in
    // small letters and rely on the program to find Cfg, LINK.PAR and SOCK.
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.make_dir("Cfg"));
    ASSERT_TRUE(dir.write_file("Cfg/Bad.Par", kFaultyFile));
    ASSERT_TRUE(dir.write_file("-x.par", kCleanFile));
    // The target is relative and is resolved from the link's own directory, so the link works
    // wherever the scratch directory lies.
    ASSERT_EQ(symlink("NODE.PAR", dir.file("LINK.PAR").c_str()), 0);
    make_devices(dir);
    make_socket(dir, "SOCK");
}

// A case names just the members that matter to it; the defaults stand for a run without input,
// output, banner or new files that ends with status 0. Designated initializers must follow the
// order of declaration, so moving a member here means reordering the cases too.
struct LineCase {
    const char* what;
    std::vector<std::string> arguments = {};
    std::vector<std::pair<std::string, std::string>> existing = {}; // further files: name, content
    std::string stdin_text = "";
    bool banner = false;          // whether standard error begins with the banner
    std::string stderr_text = ""; // after the banner, if any
    int exit_status = 0;
    std::vector<std::string> created = {}; // new entries of the directory, sorted
    std::size_t stdout_size = 0;           // bytes on standard output
};

// Each row is one complete run in a directory of its own. The expected text also fixes how far the
// run got: a rejected option ends it before the banner, equal input and output names end it after
// the banner but before compiling, and an unusable output is noticed after compiling. For a device
// or standard output the list file takes its name from the parameter file, NODE.LST, since the
// output offers no usable one.
TEST(CommandLine, RunsAsEachCommandLineAsks) {
    const LineCase cases[] = {
        // ---- options
        {.what = "-y replaces without the question",
         .arguments = {"-y", "NODE.PAR"},
         .existing = {{"NODE.BIN", "old"}},
         .banner = true,
         .stderr_text = kCleanCompile + kWritten,
         .exit_status = 0,
         .created = {"NODE.LST"}},
        {.what = "--yes counts wherever it stands",
         .arguments = {"NODE.PAR", "--yes"},
         .existing = {{"NODE.BIN", "old"}},
         .banner = true,
         .stderr_text = kCleanCompile + kWritten,
         .exit_status = 0,
         .created = {"NODE.LST"}},
        {.what = "without -y the question stays",
         .arguments = {"NODE.PAR"},
         .existing = {{"NODE.BIN", "old"}},
         .stdin_text = "n",
         .banner = true,
         .stderr_text = kCleanCompile + kQuestion,
         .exit_status = 1},
        {.what = "-q: no banner, no progress",
         .arguments = {"-q", "NODE.PAR"},
         .stderr_text = " 4 lines\n",
         .exit_status = 0,
         .created = {"NODE.BIN", "NODE.LST"}},
        {.what = "--quiet keeps the question",
         .arguments = {"--quiet", "NODE.PAR"},
         .existing = {{"NODE.BIN", "old"}},
         .stdin_text = "n",
         .stderr_text = " 4 lines" + kQuestion,
         .exit_status = 1},
        {.what = "-q keeps diagnostics and the summary",
         .arguments = {"-q", "cfg/bad.par"},
         .stderr_text = kFaultyDiagnostics,
         .exit_status = 1},
        {.what = "-q does not count as an argument",
         .arguments = {"-q", "/?"},
         .stderr_text = "Usage:\n\tREZED <parameter file> [<binary output file>]\n",
         .exit_status = 1},
        {.what = "--diagnostics=gnu names the file as opened",
         .arguments = {"--diagnostics=gnu", "cfg/bad.par"},
         .banner = true,
         .stderr_text = "\nCompiling parameter file..."
                        "\nCfg/Bad.Par:1:7: error: parameter out of range"
                        "\nCfg/Bad.Par:1:7: note: the master clock is 4, 8, 12 or 16 MHz"
                        "\nCfg/Bad.Par:3:1: error: master speed undefined"
                        "\nCfg/Bad.Par:3:1: warning: No userport defined"
                        "\n2 error(s) encountered\n\a",
         .exit_status = 1},
        {.what = "--diagnostics=classic is the default",
         .arguments = {"cfg/bad.par", "--diagnostics", "classic"},
         .banner = true,
         .stderr_text = "\nCompiling parameter file..." + kFaultyDiagnostics,
         .exit_status = 1},
        {.what = "a bad value",
         .arguments = {"--diagnostics=xml", "NODE.PAR"},
         .stderr_text = "rezed: unknown option '--diagnostics=xml'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "a missing value",
         .arguments = {"NODE.PAR", "--diagnostics"},
         .stderr_text = "rezed: option '--diagnostics' needs a value\n" + kTryHelp,
         .exit_status = 1},
        {.what = "an unknown letter",
         .arguments = {"NODE.PAR", "-o", "out.bin"},
         .stderr_text = "rezed: unknown option '-o'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "an unknown letter among known ones",
         .arguments = {"NODE.PAR", "-yxq"},
         .stderr_text = "rezed: unknown option '-yxq'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "an unknown long option",
         .arguments = {"--output=x", "NODE.PAR"},
         .stderr_text = "rezed: unknown option '--output=x'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "a value for an option without one",
         .arguments = {"--yes=1", "NODE.PAR"},
         .stderr_text = "rezed: unknown option '--yes=1'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "a name beginning with '-'",
         .arguments = {"-x.par"},
         .stderr_text = "rezed: unknown option '-x.par'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "... follows --",
         .arguments = {"--", "-x.par"},
         .banner = true,
         .stderr_text = kCleanCompile + "\nWriting binary file \"-X.BIN\"... OK!"
                                        "\nWriting list file \"-X.LST\"... OK!\n",
         .exit_status = 0,
         .created = {"-X.BIN", "-X.LST"}},
        {.what = "'-' is no parameter file",
         .arguments = {"-", "OUT.BIN"},
         .stderr_text = "rezed: unknown option '-'\n" + kTryHelp,
         .exit_status = 1},
        {.what = "a third name",
         .arguments = {"NODE.PAR", "OUT.BIN", "MORE"},
         .stderr_text = "rezed: too many arguments\n" + kTryHelp,
         .exit_status = 1},
        {.what = "a third name after --",
         .arguments = {"--", "NODE.PAR", "OUT.BIN", "MORE"},
         .stderr_text = "rezed: too many arguments\n" + kTryHelp,
         .exit_status = 1},
        // ---- names
        {.what = "an empty output name",
         .arguments = {"NODE.PAR", ""},
         .banner = true,
         .stderr_text = kCleanCompile + "\n\aCan't open output file\n",
         .exit_status = 1},
        {.what = "an exact name wins over its upper-cased form",
         .arguments = {"node.par"},
         .existing = {{"node.par", kFaultyFile}},
         .banner = true,
         .stderr_text = "\nCompiling parameter file..." + kFaultyDiagnostics,
         .exit_status = 1},
        {.what = "a new output is created as typed, shown upper-cased",
         .arguments = {"node.par", "out.bin"},
         .banner = true,
         .stderr_text = kCleanCompile + "\nWriting binary file \"OUT.BIN\"... OK!"
                                        "\nWriting list file \"OUT.LST\"... OK!\n",
         .exit_status = 0,
         .created = {"OUT.LST", "out.bin"}},
        // ---- the parameter file is never the binary output
        {.what = "the same file spelled otherwise",
         .arguments = {"NODE.PAR", "./NODE.PAR"},
         .banner = true,
         .stderr_text = "Same filename for input and output\n",
         .exit_status = 1},
        {.what = "... through a directory and back",
         .arguments = {"NODE.PAR", "cfg/../node.par"},
         .banner = true,
         .stderr_text = "Same filename for input and output\n",
         .exit_status = 1},
        {.what = "... through a link",
         .arguments = {"NODE.PAR", "link.par"},
         .banner = true,
         .stderr_text = "Same filename for input and output\n",
         .exit_status = 1},
        {.what = "... as the default name",
         .arguments = {"NODE.BIN"},
         .existing = {{"NODE.BIN", kCleanFile}},
         .stdin_text = "y",
         .banner = true,
         .stderr_text = "Same filename for input and output\n",
         .exit_status = 1},
        // ---- what the binary output may be
        {.what = "standard output",
         .arguments = {"NODE.PAR", "-"},
         .banner = true,
         .stderr_text = kCleanCompile + "\nWriting binary file \"-\"... OK!"
                                        "\nWriting list file \"NODE.LST\"... OK!\n",
         .exit_status = 0,
         .created = {"NODE.LST"},
         .stdout_size = kImageSize},
        {.what = "a character device: no question, list file after the parameter file",
         .arguments = {"NODE.PAR", "dev/null"},
         .banner = true,
         .stderr_text = kCleanCompile + "\nWriting binary file \"DEV/NULL\"... OK!"
                                        "\nWriting list file \"NODE.LST\"... OK!\n",
         .exit_status = 0,
         .created = {"NODE.LST"}},
        {.what = "a device that refuses the bytes",
         .arguments = {"NODE.PAR", "dev/full"},
         .banner = true,
         .stderr_text =
             kCleanCompile + "\nWriting binary file \"DEV/FULL\"...\n\aFile write error\n",
         .exit_status = 1},
        {.what = "a block device",
         .arguments = {"NODE.PAR", "dev/loop0"},
         .banner = true,
         .stderr_text = kCleanCompile + "\n\aCan't open output file\n",
         .exit_status = 1},
        {.what = "a directory",
         .arguments = {"NODE.PAR", "cfg"},
         .stdin_text = "y",
         .banner = true,
         .stderr_text = kCleanCompile + "\n\aCan't open output file\n",
         .exit_status = 1},
        {.what = "a socket",
         .arguments = {"NODE.PAR", "sock"},
         .stdin_text = "y",
         .banner = true,
         .stderr_text = kCleanCompile + "\n\aCan't open output file\n",
         .exit_status = 1},
    };
    for (const LineCase& c : cases) {
        // A new directory per row keeps the NODE.BIN or NODE.LST of one run from raising the
        // overwrite question in the next.
        ScratchDir dir;
        prepare(dir);
        for (const auto& [name, content] : c.existing) {
            // Written after prepare, so a row may add a file that differs from a prepared one in
            // case alone, as node.par beside NODE.PAR.
            ASSERT_TRUE(dir.write_file(name, content));
        }
        // Taken once the extra files exist, so a file that is merely replaced does not count as
        // created: with NODE.BIN present beforehand, a successful run lists just NODE.LST.
        const std::vector<std::string> before = dir.list();
        // For an ordinary user dev is a link, and this reads the system's /dev through it.
        const std::vector<std::string> devices_before = entries_of(dir.file("dev"));
        const ProcessResult result = run_rezed_in(dir, c.arguments, {.stdin_text = c.stdin_text});
        // The whole of standard error is compared, so a stray question or progress line fails the
        // row even if the exit status is right.
        EXPECT_EQ(result.stderr_text, (c.banner ? expected_banner() : "") + c.stderr_text)
            << c.what;
        EXPECT_EQ(result.exit_status, c.exit_status) << c.what;
        // The size is enough here; the bytes on standard output are compared with a written file
        // in the named pipe test.
        EXPECT_EQ(result.stdout_text.size(), c.stdout_size) << c.what;
        std::vector<std::string> created;
        const std::vector<std::string> after = dir.list();
        // set_difference needs both listings sorted the same way. It yields the names present
        // after the run and absent before it.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(created));
        EXPECT_EQ(created, c.created) << c.what;
        EXPECT_EQ(entries_of(dir.file("dev")), devices_before) << c.what; // nothing made there
        // Holds for every row, including those where the output is another spelling of NODE.PAR or
        // a link to it. A deleted file would fail as well, because an empty optional equals no
        // text.
        EXPECT_EQ(dir.read_file("NODE.PAR"), kCleanFile) << c.what;
        for (const auto& [name, content] : c.existing) {
            // A run that succeeds is allowed to replace NODE.BIN, so the old content is demanded
            // just from runs that fail, such as one whose question was answered with n.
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
    // An ordinary run supplies the reference image that both other outputs are measured against.
    ASSERT_EQ(run_rezed_in(dir, {"NODE.PAR"}).exit_status, 0);
    const std::optional<std::string> image = dir.read_file("NODE.BIN");
    // These have to be ASSERTs: the image is dereferenced from here on, which an empty optional
    // would not allow.
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), kImageSize);
    ASSERT_EQ(mkfifo(dir.file("PIPE").c_str(), 0666), 0);

    ProcessResult reader;
    // Opening a pipe for writing blocks until somebody opens it for reading, and run_rezed_in
    // returns only after the program has ended. The reader therefore needs a thread of its own,
    // started first.
    std::thread reading([&] {
        reader = run_process({"/bin/sh", "-c", "cat PIPE"}, {.working_dir = dir.path()});
    });
    // The n on standard input is a trap: if the program asked about the existing PIPE it would
    // read the refusal and end with status 1.
    const ProcessResult to_pipe = run_rezed_in(dir, {"NODE.PAR", "pipe"}, {.stdin_text = "n"});
    // cat ends when the writer closes the pipe. Until the join, reader belongs to the other thread
    // and must not be read here.
    reading.join();
    EXPECT_EQ(to_pipe.stderr_text, expected_banner() + kCleanCompile +
                                       "\nWriting binary file \"PIPE\"... OK!"
                                       "\nWriting list file \"NODE.LST\"... OK!\n");
    EXPECT_EQ(to_pipe.exit_status, 0);
    EXPECT_EQ(reader.stdout_text, *image);

    // With the image on standard output, the line count must stay on standard error; a single
    // message mixed into the image would break the byte comparison below.
    const ProcessResult to_stdout = run_rezed_in(dir, {"-q", "NODE.PAR", "-"});
    EXPECT_EQ(to_stdout.stderr_text, " 4 lines\n");
    EXPECT_EQ(to_stdout.exit_status, 0);
    EXPECT_EQ(to_stdout.stdout_text, *image);
    // PIPE is still there and no file named "-" has appeared. The runs share one NODE.LST, since
    // all three derive it from NODE.PAR.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR", "PIPE"}));
}

// Every name rezed prints opens in rezed-inspect, as printed and as the operator typed it.
TEST(CommandLine, NamesRezedPrintsOpenInRezedInspect) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("cfg"));
    ASSERT_TRUE(dir.write_file("cfg/mynode.par", kCleanFile));
    // The directory and the file are typed in small letters. The outputs get upper-case names, yet
    // they must land in the existing cfg and not in a new CFG.
    const ProcessResult run = run_rezed_in(dir, {"cfg/mynode.par"});
    EXPECT_EQ(run.stderr_text, expected_banner() + kCleanCompile +
                                   "\nWriting binary file \"CFG/MYNODE.BIN\"... OK!"
                                   "\nWriting list file \"CFG/MYNODE.LST\"... OK!\n");
    EXPECT_EQ(entries_of(dir.file("cfg")),
              (std::vector<std::string>{"MYNODE.BIN", "MYNODE.LST", "mynode.par"}));
    // The three spellings are the one printed, the one an operator would type and one with a
    // backslash as separator; all must lead to cfg/MYNODE.BIN.
    for (const char* name : {"CFG/MYNODE.BIN", "cfg/mynode.bin", "CFG\\MYNODE.BIN"}) {
        const ProcessResult inspected =
            run_process({REZED_INSPECT_EXE, name}, {.working_dir = dir.path()});
        EXPECT_EQ(inspected.exit_status, 0) << name << ": " << inspected.stderr_text;
        // The report repeats the name exactly as it was passed, not the spelling found on disk, so
        // the expected line is built from the argument.
        EXPECT_NE(inspected.stdout_text.find(std::string("\nImage File: ") + name + "\n"),
                  std::string::npos)
            << name;
    }
}

// Standard output appending to the parameter file is the parameter file.
TEST(CommandLine, StandardOutputOntoTheParameterFileIsRefused) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    // The shell opens the redirection before the program starts. Appending keeps the parameter
    // file intact until then, where a plain > would already have emptied it. The word after the
    // command string becomes $0, which hands over the program's path without quoting it into the
    // script.
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "exec \"$0\" NODE.PAR - >> NODE.PAR", REZED_EXE},
                    {.working_dir = dir.path()});
    EXPECT_EQ(result.stderr_text, expected_banner() + "Same filename for input and output\n");
    EXPECT_EQ(result.exit_status, 1);
    // Because the descriptor appends, even one byte sent to standard output would show up as a
    // longer file here.
    EXPECT_EQ(dir.read_file("NODE.PAR"), kCleanFile);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.PAR"});
}

// ---- On the operator's terminal

class OnATerminal : public ::testing::Test {
  protected:
    // The existing NODE.BIN is what makes a run ask its question. If one of these ASSERTs fails,
    // GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir_.write_file("NODE.PAR", kCleanFile));
        ASSERT_TRUE(dir_.write_file("NODE.BIN", "old"));
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // directory that SetUp fills.
    ScratchDir dir_;
};

TEST_F(OnATerminal, CtrlZStopsTheQuestionAndFgAsksAgain) {
    TerminalSession session({REZED_EXE, "NODE.PAR"}, dir_.path());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_shown("delete original <Y/N>? "));
    // Seeing the question does not prove that the terminal has already left line mode, so the key
    // waits for both.
    ASSERT_TRUE(session.wait_for_one_key_mode());
    session.type("\x1A"); // Ctrl-Z
    ASSERT_TRUE(session.wait_until_stopped()) << session.shown();
    // ICANON is the terminal's line mode. It must be back while the program is stopped, or the
    // shell that takes over would receive single keys instead of edited lines.
    EXPECT_NE(session.settings().c_lflag & ICANON, 0u); // the shell gets its line mode back
    session.continue_in_foreground();
    // The first question is still part of the collected output, so waiting for one occurrence
    // would succeed at once; the 2 demands that it has been asked again.
    ASSERT_TRUE(session.wait_for_shown("delete original <Y/N>? ", 2)) << session.shown();
    // Having given up its mode when it stopped, the program must set it again after resuming,
    // otherwise the y would sit in the line buffer until Enter.
    ASSERT_TRUE(session.wait_for_one_key_mode());
    session.type("y");
    EXPECT_EQ(session.finish(), 0) << session.shown();
    EXPECT_NE(session.shown().find("Writing list file \"NODE.LST\"... OK!"), std::string::npos);
    // A missing file counts as size 0 through value_or, so the check fails cleanly. The three
    // bytes of "old" must have become a full image.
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
    // The arrow key sends three bytes, ESC, [ and A, which must be taken as one answer: all are
    // echoed before the line ends and none is left for the shell. The terminal turns the newline
    // into \r\n.
    const Case cases[] = {
        {"n", "n", "<Y/N>? n\r\n"},
        {"a lone ESC", "\x1B", "<Y/N>? ^[\r\n"},
        {"an arrow key", "\x1B[A", "<Y/N>? ^[[A\r\n"},
    };
    // The rows share one directory. This works because each refusal leaves NODE.BIN in place, so
    // the next run has to ask again.
    for (const Case& c : cases) {
        TerminalSession session({REZED_EXE, "NODE.PAR"}, dir_.path());
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.wait_for_one_key_mode());
        session.type(c.key);
        EXPECT_EQ(session.finish(), 1) << c.what;
        // Comparing the end of the output shows that exactly the key and one line end follow the
        // question, with nothing printed after them.
        EXPECT_TRUE(session.shown().ends_with(c.shown_end)) << c.what << ": " << session.shown();
        EXPECT_EQ(dir_.read_file("NODE.BIN"), "old") << c.what;
    }

    // With standard error in a file the question never reaches the terminal, so the run can be
    // followed just by waiting for the one-key mode.
    TerminalSession redirected({REZED_EXE, "NODE.PAR"}, dir_.path(),
                               {.stderr_file = dir_.file("ERR")});
    ASSERT_TRUE(redirected.started());
    ASSERT_TRUE(redirected.wait_for_one_key_mode());
    redirected.type("n");
    EXPECT_EQ(redirected.finish(), 1);
    // The file must end with the same question text as in the runs without a terminal, with no
    // line end added for the key.
    EXPECT_EQ(dir_.read_file("ERR"), expected_banner() + kCleanCompile + kQuestion);
}

TEST_F(OnATerminal, NoImageIsShownOnTheTerminal) {
    // Standard error goes to a file so that the terminal carries standard output alone; otherwise
    // the messages would hide whether image bytes were shown.
    TerminalSession session({REZED_EXE, "NODE.PAR", "-"}, dir_.path(),
                            {.stderr_file = dir_.file("ERR")});
    ASSERT_TRUE(session.started());
    EXPECT_EQ(session.finish(), 1);
    // Nothing at all may appear, not even the beginning of an image, so the refusal has to come
    // before the first byte is written.
    EXPECT_EQ(session.shown(), "");
    EXPECT_EQ(dir_.read_file("ERR"),
              expected_banner() + kCleanCompile + "\n\aBinary output to a terminal refused\n");
    // NODE.BIN comes from SetUp and ERR from the redirection. NODE.LST is absent, so a refused
    // image leaves no list file behind either.
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"ERR", "NODE.BIN", "NODE.PAR"}));
}

} // namespace
} // namespace rezed
