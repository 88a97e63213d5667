/*
 * Starts a child with its standard streams on pipes, feeds and drains them, and turns the way it
 * ended into one number. run_process prepares arguments, environment and pipes and then forks; the
 * child side redirects the streams, applies the options and calls execve, while the parent goes
 * through exchange and then wait_for. A descriptor closed through close_fd becomes -1, which tells
 * later steps that the stream is finished. A pipe, fork or execve that fails shows up as status
 * 127.
 */
#include "tests/support/run_process.h"

#include "tests/support/unprivileged_user.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rezed {

namespace {

constexpr int kCannotStart = 127;

std::vector<std::string> child_environment(const std::vector<std::string>& extra_env) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    for (const std::string& entry : extra_env) {
        // The equals sign is part of the prefix, so HOME=/replaced drops an inherited HOME=/root
        // but leaves HOMEPAGE=x alone.
        const std::string name_and_equals = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name_and_equals); });
        env.push_back(entry);
    }
    return env;
}

// The NULL-terminated pointer array that execve wants; valid while `strings` lives.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void exec_child(char* const* argv, char* const* envp, const RunOptions& options,
                             const std::array<int, 3>& standard_fds) {
    // The copy that dup2 makes does not carry the close-on-exec flag, so the standard streams stay
    // open across execve while the original pipe ends close by themselves.
    for (int target = 0; target < 3; ++target) {
        if (dup2(standard_fds[target], target) < 0) {
            _exit(kCannotStart);
        }
    }
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) {
        _exit(kCannotStart);
    }
    if (options.file_size_limit_bytes) {
        const rlimit limit{static_cast<rlim_t>(*options.file_size_limit_bytes),
                           static_cast<rlim_t>(*options.file_size_limit_bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal stays ignored across execve, so the setting made here reaches the
        // program.
        if (options.file_size_signal_ignored) {
            signal(SIGXFSZ, SIG_IGN);
        }
    }
    // The user id goes last: once setuid has given up root, the process may no longer change its
    // groups.
    if (options.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(test::kUnprivilegedId) != 0 ||
         setuid(test::kUnprivilegedId) != 0)) {
        _exit(kCannotStart);
    }
    execve(argv[0], argv, envp);
    _exit(kCannotStart);
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    int fds[2];
    // Close-on-exec keeps the parent's ends out of the program. If it held the write end of its
    // own input, it would never see that input end.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    return {fds[0], fds[1]};
}

void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Feeds the child's standard input and drains its two output pipes at once, so that neither
// side waits for the other however much each writes.
void exchange(int& stdin_fd, int& stdout_fd, int& stderr_fd, const std::string& stdin_text,
              ProcessResult& result) {
    std::size_t written = 0;
    if (stdin_text.empty()) {
        close_fd(stdin_fd);
    } else {
        // POLLOUT promises room for some bytes, not for the whole rest. A blocking write of a long
        // text could wait for a child that is itself waiting for its output to be read.
        fcntl(stdin_fd, F_SETFL, O_NONBLOCK);
    }
    std::array<char, 65536> chunk;
    while (stdin_fd >= 0 || stdout_fd >= 0 || stderr_fd >= 0) {
        // poll skips entries with a negative descriptor and leaves their revents at 0, so closed
        // streams can stay in the array at fixed places.
        std::array<pollfd, 3> fds = {pollfd{stdin_fd, POLLOUT, 0}, pollfd{stdout_fd, POLLIN, 0},
                                     pollfd{stderr_fd, POLLIN, 0}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t count =
                write(stdin_fd, stdin_text.data() + written, stdin_text.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            }
            // An error such as EPIPE means the child takes no more input; only this pipe is given
            // up, and the outputs are still read to their end.
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == stdin_text.size()) {
                close_fd(stdin_fd);
            }
        }
        const std::array<std::pair<int*, std::string*>, 2> outputs = {
            std::pair{&stdout_fd, &result.stdout_text}, std::pair{&stderr_fd, &result.stderr_text}};
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            // Looks at every event, not just POLLIN: a closed write end may be reported as POLLHUP
            // alone, and the read that returns 0 is what closes the stream.
            if (fds[i + 1].revents == 0) {
                continue;
            }
            const ssize_t count = read(*outputs[i].first, chunk.data(), chunk.size());
            if (count > 0) {
                outputs[i].second->append(chunk.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close_fd(*outputs[i].first);
            }
        }
    }
    close_fd(stdin_fd);
    close_fd(stdout_fd);
    close_fd(stderr_fd);
}

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return kCannotStart;
        }
    }
    // A child ended by SIGTERM, signal 15, gives 143.
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

} // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const RunOptions& options) {
    ProcessResult result{kCannotStart, {}, {}};
    if (argv.empty()) {
        return result;
    }
    // Copies and pointer arrays are made before the fork, because allocating memory in the child
    // is not async-signal-safe.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> env = child_environment(options.extra_env);
    const std::vector<char*> argv_pointers = c_strings(arguments);
    const std::vector<char*> env_pointers = c_strings(env);

    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    // Must be worked out before stderr_closed sets err.read_end to -1, which would look like a
    // pipe that could not be made.
    const bool pipes_made = in.read_end >= 0 && out.read_end >= 0 && err.read_end >= 0;
    if (options.stderr_closed) {
        close_fd(err.read_end); // before the child starts: no write of it can get through
    }
    const pid_t child = pipes_made ? fork() : -1;
    if (child == 0) {
        exec_child(argv_pointers.data(), env_pointers.data(), options,
                   {in.read_end, out.write_end, err.write_end});
    }
    // While the parent holds a write end of an output pipe, reading that pipe never reaches its
    // end and exchange would not return.
    close_fd(in.read_end);
    close_fd(out.write_end);
    close_fd(err.write_end);
    if (child < 0) {
        close_fd(in.write_end);
        close_fd(out.read_end);
        close_fd(err.read_end);
        return result;
    }
    // A child that stops reading its input must not end the test program with SIGPIPE.
    struct sigaction ignore_pipe {};
    struct sigaction previous_pipe {};
    ignore_pipe.sa_handler = SIG_IGN;
    // Comes after the fork, so that the child does not inherit the ignored SIGPIPE.
    sigaction(SIGPIPE, &ignore_pipe, &previous_pipe);
    exchange(in.write_end, out.read_end, err.read_end, options.stdin_text, result);
    sigaction(SIGPIPE, &previous_pipe, nullptr);
    // Waiting comes after draining: a child blocked on a full pipe would never end.
    result.exit_status = wait_for(child);
    return result;
}

} // namespace rezed
