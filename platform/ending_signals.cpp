#include "platform/ending_signals.h"

#include <array>

namespace rezed {

namespace {

// The fixed signals whose default action ends the process (with or without a core).
constexpr int kFixedEndingSignals[] = {
    SIGHUP, SIGINT, SIGQUIT,   SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGPWR, SIGIO,  SIGSTKFLT, SIGABRT, SIGTRAP, SIGSYS,  SIGSEGV, SIGBUS,    SIGILL,  SIGFPE};

// Raised by the instruction that faults: holding them back does not keep them away.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};

struct SignalList {
    std::array<int, kMaxEndingSignals> numbers{};
    std::size_t count = 0;
};

SignalList make_list() {
    SignalList list;
    for (const int signal_number : kFixedEndingSignals) {
        list.numbers[list.count++] = signal_number;
    }
    // SIGRTMIN is above the ones the threads library keeps for itself.
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        if (list.count < list.numbers.size()) {
            list.numbers[list.count++] = signal_number;
        }
    }
    return list;
}

bool raised_by_a_fault(int signal_number) {
    for (const int fault : kFaultSignals) {
        if (fault == signal_number) {
            return true;
        }
    }
    return false;
}

// A stack for the handlers, for the signal that an overflowing stack raises.
alignas(16) char alternate_stack[64 * 1024];

void use_alternate_stack() {
    static bool in_use = false;
    if (in_use) {
        return;
    }
    in_use = true;
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
}

} // namespace

std::span<const int> ending_signals() {
    static const SignalList list = make_list();
    return {list.numbers.data(), list.count};
}

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals()) {
        if (!raised_by_a_fault(signal_number)) {
            sigaddset(&set, signal_number);
        }
    }
    return set;
}

void install_unless_ignored(int signal_number, void (*handler)(int), int flags,
                            struct sigaction& previous) {
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return;
    }
    use_alternate_stack();
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags | SA_ONSTACK;
    // While one handler undoes, no second ending signal may cut it short.
    action.sa_mask = ending_signal_set();
    sigaction(signal_number, &action, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t set = ending_signal_set();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace rezed
