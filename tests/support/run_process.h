#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rezed {

// How a child process is started.
struct RunOptions {
    // Directory the child starts in; empty: the test's own.
    std::string working_dir = {};
    // Everything the child finds on standard input, which then ends (empty: ends at once).
    std::string stdin_text = {};
    // Limit on the size of files the child writes (RLIMIT_FSIZE). The child then ignores SIGXFSZ,
    // so a write beyond the limit fails with EFBIG instead of killing it.
    std::optional<long> file_size_limit_bytes = {};
    // Whether a file-size limit is set with SIGXFSZ ignored, as above, or left as the shell
    // leaves it, so that the program itself must keep the signal from ending it.
    bool file_size_signal_ignored = true;
    // "NAME=value" entries added to (or replacing in) the test's environment.
    std::vector<std::string> extra_env = {};
    // Whether the child's standard error is a pipe that nobody reads: closed at once, so that
    // every write to it fails (and raises SIGPIPE).
    bool stderr_closed = false;
    // When the tests run as root: the child becomes user and group 65534 without supplementary
    // groups before it starts argv[0] (see unprivileged_user.h).
    bool unprivileged = false;
};

// What a finished child left.
struct ProcessResult {
    // Exit code, 128 + signal number if a signal ended it, 127 if it could not be started.
    int exit_status;
    std::string stderr_text;
    std::string stdout_text;
};

// Runs argv[0] (a path, not searched in PATH) with `argv` and waits until it has ended.
ProcessResult run_process(const std::vector<std::string>& argv, const RunOptions& options = {});

} // namespace rezed
