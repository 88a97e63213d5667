/*
 * Runs a program on a new pseudo-terminal through a middle process that plays the shell. The
 * constructor forks that process, which takes the terminal as its own, forks the run and then
 * follows its stops and its end. One pipe carries the stop and status bytes back to the test,
 * another carries the command to continue. The waiting methods work in short rounds and meanwhile
 * move the terminal's output from master_ into shown_, where texts are searched. finish() collects
 * the status and reaps the middle process, after which the session counts as not started.
 */
#include "tests/support/terminal_session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rezed {

namespace {

constexpr int kWaitMilliseconds = 5000;
constexpr unsigned char kStopped = 's';
constexpr unsigned char kForeground = 'f';

// The run itself, in the parent's session: its own process group, in the foreground.
[[noreturn]] void exec_run(const std::vector<std::string>& argv, const std::string& working_dir,
                           const TerminalStreams& streams, int slave) {
    setpgid(0, 0);
    // Taking the foreground from the background needs SIGTTOU out of the way.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(slave, getpgrp());
    // An ignored signal stays ignored across execv, so the program would otherwise start with
    // SIGTTOU switched off.
    signal(SIGTTOU, SIG_DFL);
    const auto redirect = [&](const std::string& file, int target) {
        const int fd =
            file.empty() ? slave : open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, target);
    };
    dup2(slave, STDIN_FILENO);
    redirect(streams.stdout_file, STDOUT_FILENO);
    redirect(streams.stderr_file, STDERR_FILENO);
    // Comes after the redirects, so a relative stdout_file or stderr_file is resolved against the
    // test's own directory, not working_dir.
    if (chdir(working_dir.c_str()) != 0) {
        _exit(127);
    }
    std::vector<char*> pointers;
    for (const std::string& arg : argv) {
        pointers.push_back(const_cast<char*>(arg.c_str()));
    }
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
}

// The job-control parent: a session of its own on the terminal, the run as its job.
[[noreturn]] void act_as_shell(const std::vector<std::string>& argv, const std::string& working_dir,
                               const TerminalStreams& streams, const char* slave_name, int reports,
                               int commands) {
    // A process can take a controlling terminal only as the leader of a session that has none yet.
    setsid();
    const int slave = open(slave_name, O_RDWR); // the first terminal opened becomes controlling
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) {
        _exit(126);
    }
    signal(SIGTTOU, SIG_IGN); // the shell hands the terminal around from the background
    const pid_t run = fork();
    if (run == 0) {
        exec_run(argv, working_dir, streams, slave);
    }
    // exec_run makes the same call. Whichever process gets there first, the run's group exists
    // before the shell hands it the terminal or signals it.
    setpgid(run, run);
    int status = 0;
    // WUNTRACED makes waitpid return for a stop as well as for an end, so each Ctrl-Z gives one
    // round of this loop.
    while (waitpid(run, &status, WUNTRACED) == run && WIFSTOPPED(status)) {
        tcsetpgrp(slave, getpgrp());
        (void)!write(reports, &kStopped, 1);
        // The shell blocks here and the run stays stopped until a byte arrives; its value is not
        // looked at.
        unsigned char command = 0;
        if (read(commands, &command, 1) != 1) {
            kill(-run, SIGKILL);
            continue;
        }
        // The terminal is handed over before SIGCONT: a run continued in the background would be
        // stopped again by SIGTTIN at its next read from the terminal.
        tcsetpgrp(slave, run);
        kill(-run, SIGCONT);
    }
    // A run ended by SIGINT, signal 2, is reported as 130.
    const int result = WIFEXITED(status)     ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
    const unsigned char byte = static_cast<unsigned char>(result);
    (void)!write(reports, &byte, 1);
    _exit(0);
}

bool wait_readable(int fd, int milliseconds) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, milliseconds) == 1;
}

} // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv,
                                 const std::string& working_dir, const TerminalStreams& streams) {
    // O_NOCTTY, here and for the slave, keeps the terminal from becoming the test program's own;
    // the shell's TIOCSCTTY would then be refused.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return;
    }
    const std::string slave_name = ptsname(master_);
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int report_pipe[2];
    int command_pipe[2];
    // With O_CLOEXEC the run loses its inherited pipe ends at execv, so the program cannot disturb
    // the reports or commands.
    if (slave_ < 0 || pipe2(report_pipe, O_CLOEXEC) != 0 || pipe2(command_pipe, O_CLOEXEC) != 0) {
        return;
    }
    const pid_t shell = fork();
    if (shell == 0) {
        act_as_shell(argv, working_dir, streams, slave_name.c_str(), report_pipe[1],
                     command_pipe[0]);
    }
    close(report_pipe[1]);
    close(command_pipe[0]);
    reports_ = report_pipe[0];
    commands_ = command_pipe[1];
    // Set last, so an early return leaves -1 and started() answers false; a failed fork stores -1
    // as well.
    shell_ = shell;
}

TerminalSession::~TerminalSession() {
    if (shell_ > 0) {
        close(commands_); // a stopped run is killed
        finish();
    }
    for (const int fd : {master_, slave_, reports_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool TerminalSession::read_shown(int milliseconds) {
    // Silence is not the end of the terminal: a wait that runs out returns true, and callers go on
    // with their next round.
    if (!wait_readable(master_, milliseconds)) {
        return true;
    }
    char chunk[4096];
    const ssize_t count = read(master_, chunk, sizeof chunk);
    if (count <= 0) {
        return false; // EIO: every slave side is closed
    }
    shown_.append(chunk, static_cast<std::size_t>(count));
    return true;
}

bool TerminalSession::wait_for_shown(const std::string& text, int count) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (true) {
        int found = 0;
        // Counts from the start of the session, not from the last call, so a test awaiting a
        // second prompt passes 2. Matches do not overlap: "aa" is found twice in "aaaa".
        for (std::size_t at = shown_.find(text); at != std::string::npos;
             at = shown_.find(text, at + text.size())) {
            ++found;
        }
        if (found >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline || !read_shown(10)) {
            return false;
        }
    }
}

bool TerminalSession::wait_for_one_key_mode() {
    // A quiet round lasts about 1 ms, which makes 5000 rounds about 5 s; rounds with output are
    // shorter.
    for (int i = 0; i < kWaitMilliseconds; ++i) {
        if ((settings().c_lflag & ICANON) == 0) {
            return true;
        }
        read_shown(1);
    }
    return false;
}

void TerminalSession::type(const std::string& bytes) {
    (void)!write(master_, bytes.data(), bytes.size());
}

bool TerminalSession::wait_until_stopped() {
    for (int i = 0; i < kWaitMilliseconds / 10; ++i) {
        if (wait_readable(reports_, 0)) {
            unsigned char report = 0;
            return read(reports_, &report, 1) == 1 && report == kStopped;
        }
        // This is both the pause between checks and the draining of the terminal, without which a
        // run that writes much could block before it stops.
        read_shown(10);
    }
    return false;
}

void TerminalSession::continue_in_foreground() {
    (void)!write(commands_, &kForeground, 1);
}

termios TerminalSession::settings() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

int TerminalSession::finish() {
    if (shell_ <= 0) {
        return -1;
    }
    int result = -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The report is looked at without waiting, as the pause is in read_shown below, which
        // keeps the output flowing until the run ends.
        if (wait_readable(reports_, 0)) {
            unsigned char report = 0;
            if (read(reports_, &report, 1) == 1) {
                result = report;
            }
            break;
        }
        read_shown(10);
    }
    // No status came in time. The shell is killed so that the waitpid below cannot hang, and the
    // result stays -1.
    if (result < 0) {
        kill(shell_, SIGKILL);
    }
    // Collects output written just before the end, which can still lie in the terminal's buffer
    // when the status arrives.
    while (read_shown(10) && wait_readable(master_, 0)) {
    }
    waitpid(shell_, nullptr, 0);
    // Keeps the destructor from waiting a second time; a repeated finish() returns -1.
    shell_ = -1;
    return result;
}

} // namespace rezed
