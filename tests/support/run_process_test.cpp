/*
 * Checks run_process against small shell scripts whose status and output are known beforehand. A
 * table covers exit codes, signals, input and environment; the other tests take one behaviour
 * each: a program that cannot start, large transfers, the working directory and the file-size
 * limit. Those that touch files use a ScratchDir, which also lets them inspect what the child left
 * there.
 */
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace rezed {
namespace {

TEST(RunProcess, ReportsWhatTheChildLeft) {
    struct Case {
        std::string script;
        RunOptions options;
        int exit_status;
        std::string stderr_text;
        std::string stdout_text;
    };
    const Case cases[] = {
        {"exit 3", {}, 3, "", ""},
        {"kill -TERM $$", {}, 128 + SIGTERM, "", ""},
        {"printf out; printf err >&2", {}, 0, "err", "out"},
        {"cat", {.stdin_text = "y\nsecond\n"}, 0, "", "y\nsecond\n"},
        {"cat; echo ended", {}, 0, "", "ended\n"}, // input ends at once
        {"printf %s \"$REZED_PROBE\"", {.extra_env = {"REZED_PROBE=seen"}}, 0, "", "seen"},
        {"printf %s \"$HOME\"", {.extra_env = {"HOME=/replaced"}}, 0, "", "/replaced"},
    };
    for (const Case& c : cases) {
        // The shell is named by its full path, since run_process does not search PATH.
        const ProcessResult result = run_process({"/bin/sh", "-c", c.script}, c.options);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.script;
        EXPECT_EQ(result.stderr_text, c.stderr_text) << c.script;
        EXPECT_EQ(result.stdout_text, c.stdout_text) << c.script;
    }
}

TEST(RunProcess, ProgramThatCannotStartGives127) {
    // Here the fork succeeds and execve fails, so 127 is the child's own exit code.
    EXPECT_EQ(run_process({"/nonexistent/rezed"}).exit_status, 127);
}

TEST(RunProcess, LargeInputAndOutputsDoNotBlock) {
    // One mebibyte, 1048576 bytes, is far more than a pipe holds by default on Linux. As tee sends
    // it to both outputs, the run ends only if input and outputs are served together.
    const std::string input(1 << 20, 'i');
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "tee /dev/stderr"}, {.stdin_text = input});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.stdout_text.size(), input.size());
    EXPECT_EQ(result.stderr_text.size(), input.size());
    EXPECT_EQ(result.stdout_text, input);
}

TEST(RunProcess, RunsInTheWorkingDirectory) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("probe", "here"));
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "cat probe; echo made > NEW"}, {.working_dir = dir.path()});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.stdout_text, "here");
    EXPECT_EQ(dir.read_file("NEW"), "made\n");
    // Names are sorted by byte value, so the capitals of NEW come before probe.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NEW", "probe"}));
}

TEST(RunProcess, FileSizeLimitMakesWritesFail) {
    ScratchDir dir;
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "head -c 10 /dev/zero > OUT"},
                    {.working_dir = dir.path(), .file_size_limit_bytes = 4});
    EXPECT_EQ(result.exit_status, 1); // a failed write, not death by SIGXFSZ
    // The limit lets the first 4 of the 10 bytes through and fails the write after them.
    EXPECT_EQ(dir.read_file("OUT"), std::string(4, '\0'));
}

} // namespace
} // namespace rezed
