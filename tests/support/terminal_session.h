#pragma once

#include <string>
#include <termios.h>
#include <vector>

namespace rezed {

// Where a run's standard streams go: the terminal, or a file (created or truncated).
struct TerminalStreams {
    std::string stdout_file = {}; // empty: the terminal
    std::string stderr_file = {}; // empty: the terminal
};

// A program run on a pseudo-terminal as an operator runs it from an interactive shell: the
// terminal is its controlling terminal, it is in the terminal's foreground process group, and
// its parent acts as a shell with job control (it takes the terminal back when the run stops and
// gives it back on fg), so that Ctrl-Z stops the run as it would at the operator's desk.
// Standard input is always the terminal.
class TerminalSession {
  public:
    TerminalSession(const std::vector<std::string>& argv, const std::string& working_dir,
                    const TerminalStreams& streams = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Whether the session could be started.
    bool started() const { return shell_ > 0; }
    // Waits (5 s at most) until the terminal has shown `text` `count` times in all; false if not.
    bool wait_for_shown(const std::string& text, int count = 1);
    // Waits until the terminal is out of line mode, as while a key is awaited.
    bool wait_for_one_key_mode();
    // Types bytes on the keyboard.
    void type(const std::string& bytes);
    // Waits until the run has stopped (the parent saw it); false after 5 s.
    bool wait_until_stopped();
    // The shell's fg: the terminal goes back to the run, which is continued.
    void continue_in_foreground();
    // The terminal's settings now.
    termios settings() const;
    // Waits for the run to end; its exit status, 128 + signal, or -1.
    int finish();
    // Everything the terminal has shown so far (the program's output and the echo).
    const std::string& shown() const { return shown_; }

  private:
    // Reads what the terminal shows for up to `milliseconds`; false at its end.
    bool read_shown(int milliseconds);

    int master_ = -1;
    int slave_ = -1;    // kept open, so that settings can be read
    int shell_ = -1;    // the job-control parent
    int reports_ = -1;  // from the parent: 's' when the run stopped, then its status
    int commands_ = -1; // to the parent: 'f' for fg
    std::string shown_;
};

} // namespace rezed
