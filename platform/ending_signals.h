// The signals that end a run by their default action, and how a run that holds something to
// undo (a terminal in one-key mode, a temporary name beside an output) catches them.
#pragma once

#include <array>
#include <csignal>

namespace rezed {

// Every catchable signal whose default action ends the process: an operator's Ctrl-C, a hang-up,
// a timer or a user signal. SIGXFSZ and SIGPIPE are not here: a run ignores both and sees a
// failed write instead.
inline constexpr std::array<int, 10> kEndingSignals = {
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

// kEndingSignals as a set, for a handler's mask or for holding them back.
sigset_t ending_signal_set();

// Installs handler with flags for signal_number unless the signal is ignored (a shell ignores
// some for its background jobs, and the run keeps that); previous receives the action found.
void install_unless_ignored(int signal_number, void (*handler)(int), int flags,
                            struct sigaction& previous);

} // namespace rezed
