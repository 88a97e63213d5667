#include "platform/keyboard.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace rezed {

namespace {

// The signals that can end the process while the operator is asked; each would otherwise leave
// the terminal without line editing for the shell that follows.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// The terminal's settings before the key was read, for the signal handler.
termios saved_terminal;

extern "C" void restore_terminal_and_reraise(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    // The handler was installed with SA_RESETHAND, so this ends the process as the signal would.
    raise(signal_number);
}

using SignalActions = std::array<struct sigaction, kEndingSignals.size()>;

// Installs the restoring handler for every ending signal that is not ignored; returns the actions
// it replaced.
SignalActions install_restoring_handlers() {
    SignalActions previous{};
    struct sigaction restoring {};
    restoring.sa_handler = restore_terminal_and_reraise;
    restoring.sa_flags = SA_RESETHAND;
    sigemptyset(&restoring.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN) {
            sigaction(kEndingSignals[i], &restoring, nullptr);
        }
    }
    return previous;
}

void restore_handlers(const SignalActions& previous) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], &previous[i], nullptr);
    }
}

int read_one_byte() {
    unsigned char byte;
    ssize_t count;
    do {
        count = read(STDIN_FILENO, &byte, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? byte : -1;
}

int read_key_from_terminal() {
    termios one_key = saved_terminal;
    one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    one_key.c_lflag |= ECHO;
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;
    const SignalActions previous = install_restoring_handlers();
    tcsetattr(STDIN_FILENO, TCSANOW, &one_key);
    const int key = read_one_byte();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    restore_handlers(previous);
    return key;
}

} // namespace

int read_key_with_echo(Console& echo_to) {
    console_flush(echo_to);
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
        return read_key_from_terminal();
    }
    return read_one_byte();
}

} // namespace rezed
