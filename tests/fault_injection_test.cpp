// Runs of the built program in which a write or a read fails on purpose: wherever it fails, the
// run says so, ends with status 1, leaves every file that stood before exactly as it was and
// leaves no temporary file behind.
#include "tests/support/expected_banner.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

// Compiles without a diagnostic: channel 1 with user SSID 0.
constexpr const char* kCleanFile = "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n";
const std::string kCleanCompile = "\nCompiling parameter file... 4 lines";
const std::string kQuestion = "\nOutput file exists; delete original <Y/N>? ";
const std::string kWritingBinary = "\nWriting binary file \"NODE.BIN\"...";
const std::string kWritingList = "\nWriting list file \"NODE.LST\"...";

ProcessResult run_in(const ScratchDir& dir, const std::vector<std::string>& arguments,
                     RunOptions options = {}) {
    std::vector<std::string> argv = {REZED_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    options.working_dir = dir.path();
    return run_process(argv, options);
}

std::string after_banner(const ProcessResult& result) {
    const std::string banner = test::expected_banner();
    EXPECT_EQ(result.stderr_text.substr(0, banner.size()), banner);
    return result.stderr_text.substr(std::min(banner.size(), result.stderr_text.size()));
}

// Permissions do not hold for root, so those cases say nothing there.
bool permissions_hold() {
    return geteuid() != 0;
}

TEST(FaultInjection, AFailedWriteOfTheBinaryFileLeavesBothOldFilesAndNoTemporary) {
    // Limits on the size of a file the run may write: nothing at all, inside the card programs,
    // at the start of the master image, and one byte short of the whole program memory.
    const long limits[] = {0, 1, 15168, 32768, 65535};
    for (const bool outputs_exist : {true, false}) {
        for (const long limit : limits) {
            ScratchDir dir;
            ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
            std::vector<std::string> before = {"NODE.PAR"};
            if (outputs_exist) {
                ASSERT_TRUE(dir.write_file("NODE.BIN", "old binary"));
                ASSERT_TRUE(dir.write_file("NODE.LST", "old list"));
                before = {"NODE.BIN", "NODE.LST", "NODE.PAR"};
            }
            const ProcessResult result =
                run_in(dir, {"NODE.PAR"}, {.stdin_text = "y", .file_size_limit_bytes = limit});
            const std::string context =
                "limit " + std::to_string(limit) + (outputs_exist ? ", outputs exist" : "");
            EXPECT_EQ(after_banner(result), kCleanCompile + (outputs_exist ? kQuestion : "") +
                                                kWritingBinary + "\n\aFile write error\n")
                << context;
            EXPECT_EQ(result.exit_status, 1) << context;
            EXPECT_EQ(dir.list(), before) << context;
            if (outputs_exist) {
                EXPECT_EQ(dir.read_file("NODE.BIN"), "old binary") << context;
                EXPECT_EQ(dir.read_file("NODE.LST"), "old list") << context;
            }
        }
    }
}

TEST(FaultInjection, TheWholeProgramMemoryFitsALimitOfExactly64KiB) {
    // The counterpart of the limits above: at 65,536 bytes nothing fails.
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    const ProcessResult result = run_in(dir, {"NODE.PAR"}, {.file_size_limit_bytes = 65536});
    EXPECT_EQ(after_banner(result),
              kCleanCompile + kWritingBinary + " OK!" + kWritingList + " OK!\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u);
}

TEST(FaultInjection, AListFileWhoseDirectoryIsMissingIsRefusedBeforeAnythingIsWritten) {
    // NODE.LST is a link into a directory that does not exist.
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_EQ(symlink("GONE/NODE.LST", dir.file("NODE.LST").c_str()), 0);
    const ProcessResult result = run_in(dir, {"NODE.PAR"});
    EXPECT_EQ(after_banner(result), kCleanCompile + "\n\aCan't open list file\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.LST", "NODE.PAR"}));
    char target[64] = {};
    ASSERT_GT(readlink(dir.file("NODE.LST").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "GONE/NODE.LST");
}

TEST(FaultInjection, AReadOnlyDirectoryTakesNoOutputAndKeepsTheOldOnes) {
    if (!permissions_hold()) {
        GTEST_SKIP() << "running as root, where a read-only directory can still be written";
    }
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("ro"));
    ASSERT_TRUE(dir.write_file("ro/NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.write_file("ro/NODE.BIN", "old binary"));
    ASSERT_TRUE(dir.write_file("ro/NODE.LST", "old list"));
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
    const ProcessResult result = run_in(dir, {"ro/NODE.PAR"}, {.stdin_text = "y"});
    chmod(dir.file("ro").c_str(), 0755);
    EXPECT_EQ(after_banner(result), kCleanCompile + kQuestion + "\n\aCan't open output file\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.read_file("ro/NODE.BIN"), "old binary");
    EXPECT_EQ(dir.read_file("ro/NODE.LST"), "old list");
}

TEST(FaultInjection, AReadOnlyListFileIsRefusedAfterACompleteBinaryFile) {
    if (!permissions_hold()) {
        GTEST_SKIP() << "running as root, where a read-only file can still be replaced";
    }
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.write_file("NODE.LST", "old list"));
    ASSERT_EQ(chmod(dir.file("NODE.LST").c_str(), 0444), 0);
    const ProcessResult result = run_in(dir, {"NODE.PAR"});
    EXPECT_EQ(after_banner(result), kCleanCompile + kWritingBinary + " OK!" + kWritingList +
                                        "\n\aCan't open list file\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u);
    EXPECT_EQ(dir.read_file("NODE.LST"), "old list");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR"}));
}

TEST(FaultInjection, AParameterFileThatCannotBeReadWritesNothing) {
    struct Case {
        const char* what;
        const char* name;
        std::string after_banner;
        bool needs_permissions;
    };
    const Case cases[] = {
        {"a directory", "NODE.PAR", "Can't open input file\n", false},
        {"a file the user may not read", "SECRET.PAR", "Can't open input file\n", true},
        // The first read of the process's own memory at address 0 fails: a read error ends
        // the file as its end would.
        {"a file whose reads fail", "/proc/self/mem",
         "\nCompiling parameter file..."
         "\nLine   1: unexpected end of file"
         "\nLine   1: master speed undefined"
         "\nLine   1: warning: No userport defined"
         "\nLine   1: No channels defined"
         "\n3 error(s) encountered\n\a",
         false},
    };
    for (const Case& c : cases) {
        if (c.needs_permissions && !permissions_hold()) {
            continue;
        }
        ScratchDir dir;
        ASSERT_TRUE(dir.make_dir("NODE.PAR"));
        ASSERT_TRUE(dir.write_file("SECRET.PAR", kCleanFile));
        ASSERT_EQ(chmod(dir.file("SECRET.PAR").c_str(), 0200), 0);
        const std::vector<std::string> before = dir.list();
        const ProcessResult result = run_in(dir, {c.name, "OUT.BIN"});
        EXPECT_EQ(after_banner(result), c.after_banner) << c.what;
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(dir.list(), before) << c.what;
    }
}

} // namespace
} // namespace rezed
