/*
 * Runs a function in a forked child whose standard streams are files, so that changes it makes to
 * global state die with it. Output comes back through those files and the report bytes through a
 * pipe, since the child writes to its own copy of the memory.
 */
#include "tests/support/child_run.h"

#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rezed::test {

namespace {

// The file's text, and the file gone.
std::string taken_text(const std::string& path) {
    std::string text = read_file_text(path).value_or("");
    std::remove(path.c_str());
    return text;
}

} // namespace

ChildRun run_in_child(const ScratchDir& dir, const std::string& stdin_text, void* report,
                      std::size_t report_size, const std::function<int()>& body) {
    const std::string in = dir.path() + ".in";
    const std::string out = dir.path() + ".out";
    const std::string err = dir.path() + ".err";
    if (std::FILE* input = std::fopen(in.c_str(), "w")) {
        std::fputs(stdin_text.c_str(), input);
        std::fclose(input);
    }
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    // Output still buffered here would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const int in_fd = ::open(in.c_str(), O_RDONLY);
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 ||
            dup2(err_fd, 2) < 0 || chdir(dir.path().c_str()) != 0) {
            // _exit skips the exit handlers and buffers inherited from the test program. Nothing
            // has been written to the pipe, so the parent's read comes up short and the test
            // fails.
            _exit(99);
        }
        const int status = body();
        // _exit does not flush stdio, so the body's last output would be missing from the captured
        // files.
        std::fflush(nullptr);
        const ssize_t written = write(channel[1], report, report_size);
        _exit(written == static_cast<ssize_t>(report_size) ? status : 98);
    }
    // With the parent's write end open, the read would wait for ever on a child that ended without
    // a report.
    close(channel[1]);
    const bool reported = read(channel[0], report, report_size) ==
                          static_cast<ssize_t>(report_size);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(reported && WIFEXITED(status)) << "the run did not end normally";
    ChildRun run;
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stdout_text = taken_text(out);
    run.stderr_text = taken_text(err);
    std::remove(in.c_str());
    return run;
}

} // namespace rezed::test
