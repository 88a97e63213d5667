#include "platform/ending_signals.h"

namespace rezed {

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : kEndingSignals) {
        sigaddset(&set, signal_number);
    }
    return set;
}

void install_unless_ignored(int signal_number, void (*handler)(int), int flags,
                            struct sigaction& previous) {
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // While one handler undoes, no second ending signal may cut it short.
    action.sa_mask = ending_signal_set();
    sigaction(signal_number, &action, nullptr);
}

} // namespace rezed
