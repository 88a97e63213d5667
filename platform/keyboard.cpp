#include "platform/keyboard.h"

#include "platform/ending_signals.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace rezed {

namespace {

constexpr unsigned char kEscape = 0x1B;
// How long the rest of a key may take to arrive: a terminal, even over a slow link, sends the
// bytes of one key together, and a person cannot type a second key this fast.
constexpr std::chrono::milliseconds kRestOfKeyTime{100};
constexpr int kInterrupted = -2;

// The terminal's settings before the key was read, for the signal handler.
termios saved_terminal;
// The actions the question's handlers replaced, indexed as ending_signals(), for the handler.
std::array<struct sigaction, kMaxEndingSignals> replaced_actions{};
// Set by Ctrl-Z; the key loop stops the process itself, outside the handler.
volatile std::sig_atomic_t stop_requested = 0;

extern "C" void restore_terminal_and_reraise(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    // The action the question replaced takes the signal again once this handler returns: the
    // default ends the process as the signal would, and the output's handler first removes a
    // temporary that stands beside the file asked about.
    const std::span<const int> signals = ending_signals();
    for (std::size_t i = 0; i < signals.size(); ++i) {
        if (signals[i] == signal_number) {
            sigaction(signal_number, &replaced_actions[i], nullptr);
        }
    }
    raise(signal_number);
}

extern "C" void note_stop_request(int) {
    stop_requested = 1;
}

// Every handler the question installs, and the actions they replaced.
class QuestionHandlers {
  public:
    QuestionHandlers() {
        // A signal that ends the process while the operator is asked would otherwise leave the
        // terminal without line editing for the shell that follows.
        const std::span<const int> signals = ending_signals();
        for (std::size_t i = 0; i < signals.size(); ++i) {
            install_unless_ignored(signals[i], restore_terminal_and_reraise, SA_RESETHAND,
                                   replaced_actions[i]);
        }
        // Ctrl-Z's handler goes without SA_RESTART, so that it ends the waiting read with EINTR.
        install_unless_ignored(SIGTSTP, note_stop_request, 0, previous_stop_);
    }
    ~QuestionHandlers() {
        const std::span<const int> signals = ending_signals();
        for (std::size_t i = 0; i < signals.size(); ++i) {
            sigaction(signals[i], &replaced_actions[i], nullptr);
        }
        sigaction(SIGTSTP, &previous_stop_, nullptr);
    }
    QuestionHandlers(const QuestionHandlers&) = delete;
    QuestionHandlers& operator=(const QuestionHandlers&) = delete;

    // Puts the Ctrl-Z handler back after the stop, keeping the action to restore at the end.
    void reinstall_stop_handler() {
        struct sigaction during_stop {};
        install_unless_ignored(SIGTSTP, note_stop_request, 0, during_stop);
    }
    // A shell without job control ignores Ctrl-Z for its children, and so does the question.
    bool stop_handled() const { return previous_stop_.sa_handler != SIG_IGN; }

  private:
    struct sigaction previous_stop_ {};
};

int read_one_byte() {
    unsigned char byte;
    ssize_t count;
    do {
        count = read(STDIN_FILENO, &byte, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? byte : -1;
}

// The first byte of a key; kInterrupted when Ctrl-Z (or another caught signal) came first. The
// wait lets the stop signal in only while it waits, so that one that comes just before is not
// lost behind a read that then goes on waiting.
int read_first_byte() {
    sigset_t stop;
    sigset_t waiting_mask;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_BLOCK, &stop, &waiting_mask);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = stop_requested != 0 ? -1 : ppoll(&input, 1, nullptr, &waiting_mask);
    const bool interrupted = stop_requested != 0 || (ready < 0 && errno == EINTR);
    sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
    if (interrupted) {
        return kInterrupted;
    }
    unsigned char byte;
    return ready == 1 && read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

// The next byte of the key if it arrives before deadline, else -1.
int read_byte_until(std::chrono::steady_clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return -1;
        }
        unsigned char byte;
        return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
    }
}

// Takes the rest of an escape sequence: ESC [ parameters final, ESC O letter, or ESC and one
// byte (Alt with a key).
void read_rest_of_escape(std::chrono::steady_clock::time_point deadline) {
    const int introducer = read_byte_until(deadline);
    if (introducer == 'O') {
        read_byte_until(deadline);
    } else if (introducer == '[') {
        for (int byte = read_byte_until(deadline); byte >= 0 && !(byte >= 0x40 && byte <= 0x7E);
             byte = read_byte_until(deadline)) {
        }
    }
}

// How many continuation bytes follow a UTF-8 lead byte.
int continuation_count(int lead) {
    if (lead < 0xC0 || lead >= 0xF8) {
        return 0;
    }
    return lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
}

int read_whole_key() {
    const int first = read_first_byte();
    if (first < 0) {
        return first;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRestOfKeyTime;
    if (first == kEscape) {
        read_rest_of_escape(deadline);
    } else {
        for (int left = continuation_count(first); left > 0; --left) {
            const int byte = read_byte_until(deadline);
            if (byte < 0x80 || byte >= 0xC0) {
                break;
            }
        }
    }
    return first;
}

void discard_typeahead() {
    tcflush(STDIN_FILENO, TCIFLUSH);
}

void enter_one_key_mode() {
    termios one_key = saved_terminal;
    one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    one_key.c_lflag |= ECHO;
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &one_key);
}

// Ctrl-Z: gives the shell its terminal back and stops as the key would have stopped a
// program that reads lines; returns once the process is continued.
void stop_until_continued(QuestionHandlers& handlers) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    handlers.reinstall_stop_handler();
}

int ask_on_terminal(Console& console, const char* question) {
    QuestionHandlers handlers;
    discard_typeahead();
    stop_requested = 0;
    int key;
    while (true) {
        enter_one_key_mode();
        key = read_whole_key();
        if (key != kInterrupted) {
            break;
        }
        if (stop_requested != 0 && handlers.stop_handled()) {
            stop_requested = 0;
            stop_until_continued(handlers);
            if (console.is_terminal) {
                console_printf(console, "%s", question);
                console_flush(console);
            }
            discard_typeahead();
        }
    }
    discard_typeahead();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    return key;
}

} // namespace

int ask_one_key(Console& console, const char* question) {
    console_printf(console, "%s", question);
    console_flush(console);
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
        return ask_on_terminal(console, question);
    }
    return read_one_byte();
}

} // namespace rezed
