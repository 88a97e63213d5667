// The signals that end a run by their default action, and how a run that holds something to
// undo (a terminal in one-key mode, a temporary name beside an output) catches them.
#pragma once

#include <csignal>
#include <cstddef>
#include <span>

namespace rezed {

// The most signals ending_signals() can hold.
inline constexpr std::size_t kMaxEndingSignals = 64;

// Every catchable signal whose default action ends the process: an operator's Ctrl-C, a hang-up,
// a timer, a user signal, a power failure, the real-time signals the C library leaves to
// programs, and the synchronous ones that a fault raises (SIGSEGV, SIGBUS and their kind).
// SIGXFSZ and SIGPIPE are not here: a run ignores both and sees a failed write instead. SIGKILL
// can be caught by nobody.
std::span<const int> ending_signals();

// The ending signals that may be held back (all but those a fault raises, which the kernel
// delivers whatever the mask says), for a handler's mask or for holding them while something
// comes or goes that a handler would have to undo.
sigset_t ending_signal_set();

// Installs handler with flags for signal_number unless the signal is ignored (a shell ignores
// some for its background jobs, and the run keeps that); previous receives the action found.
// Handlers run on an alternate stack, so that one still runs when the stack itself has overflowed.
void install_unless_ignored(int signal_number, void (*handler)(int), int flags,
                            struct sigaction& previous);

// Holds the ending signals back (those a fault raises excepted) while it lives: for what comes
// or goes that a handler would have to undo, or a result placed in more than one step.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

} // namespace rezed
