#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "tests/support/captured_console.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::CapturedConsole;

// Puts `fd` in place of standard input for the test's lifetime.
class StdinReplaced {
  public:
    explicit StdinReplaced(int fd) : saved_(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
    ~StdinReplaced() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

TEST(Keyboard, ReadsOneByteFromAPipeAfterShowingTheQuestion) {
    struct Case {
        std::string input;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"yes", {'y', 'e', 's', -1}},
        {"", {-1}},
        {"\xFF", {0xFF, -1}},         // a byte 0xFF is not the end of input
        {"\x1B[A", {0x1B, '[', 'A'}}, // from a pipe every byte is a key
    };
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()),
                  static_cast<ssize_t>(c.input.size()));
        close(fds[1]);
        StdinReplaced replaced(fds[0]);
        close(fds[0]);

        CapturedConsole captured(false);
        std::string shown;
        for (const int key : c.keys) {
            EXPECT_EQ(ask_one_key(captured.console, "<Y/N>? "), key) << c.input;
            shown += "<Y/N>? ";
            EXPECT_EQ(captured.flushed(), shown); // flushed before the key is read
        }
    }
}

// A pseudo-terminal standing in for the operator's keyboard and screen.
class PseudoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            GTEST_SKIP() << "no pseudo-terminals here";
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(tcgetattr(slave_, &initial_), 0);
        ASSERT_NE(initial_.c_lflag & ICANON, 0u);
    }
    void TearDown() override {
        if (slave_ >= 0) {
            close(slave_);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }

    // Waits until the key reader has switched the terminal out of line mode.
    bool wait_for_one_key_mode() const {
        for (int i = 0; i < 5000; ++i) {
            termios now;
            if (tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Bytes waiting to be read from the terminal, taken without waiting for a line.
    std::string unread_input() const {
        termios raw = initial_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(slave_, TCSANOW, &raw);
        std::string bytes;
        char chunk[64];
        for (ssize_t count; (count = read(slave_, chunk, sizeof chunk)) > 0;) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
        tcsetattr(slave_, TCSANOW, &initial_);
        return bytes;
    }

    void expect_initial_settings() const {
        termios now;
        ASSERT_EQ(tcgetattr(slave_, &now), 0);
        EXPECT_EQ(now.c_lflag, initial_.c_lflag);
        EXPECT_EQ(std::memcmp(now.c_cc, initial_.c_cc, sizeof now.c_cc), 0);
    }

    int master_ = -1;
    int slave_ = -1;
    termios initial_{};
};

TEST_F(PseudoTerminal, KeyIsReadWithoutEnterEchoedAndSettingsRestored) {
    std::thread operator_types([this] {
        if (wait_for_one_key_mode()) {
            EXPECT_EQ(write(master_, "y", 1), 1);
        }
    });
    int key;
    {
        StdinReplaced replaced(slave_);
        CapturedConsole captured(false);
        key = ask_one_key(captured.console, "");
    }
    operator_types.join();
    EXPECT_EQ(key, 'y');
    expect_initial_settings();

    pollfd echo{master_, POLLIN, 0};
    ASSERT_EQ(poll(&echo, 1, 5000), 1);
    char shown = 0;
    EXPECT_EQ(read(master_, &shown, 1), 1);
    EXPECT_EQ(shown, 'y');
}

// One key arrives in pieces, with typeahead before and after it: the key is its first byte and
// nothing of it, nor of the typeahead, is left for the shell.
TEST_F(PseudoTerminal, TakesTheWholeKeyAndDiscardsTypeahead) {
    struct Case {
        const char* what;
        std::string typed_ahead;         // before the question
        std::vector<std::string> pieces; // written 30 ms apart once the key is awaited
        int key;
    };
    const Case cases[] = {
        {"an arrow key", "", {"\x1B[A"}, 0x1B},
        {"an arrow key in pieces", "", {"\x1B", "[", "1;5A"}, 0x1B},
        {"a function key", "", {"\x1BOP"}, 0x1B},
        {"Alt and a letter", "", {"\x1By"}, 0x1B},
        {"a lone ESC", "", {"\x1B"}, 0x1B},
        {"a two-byte UTF-8 character", "", {"\xC3\xBF"}, 0xC3},
        {"a three-byte one in pieces", "", {"\xE2\x82", "\xAC"}, 0xE2},
        {"a four-byte one, its last byte late", "", {"\xF0\x9F\x98", "\x80"}, 0xF0},
        {"typeahead before the question", "n", {"y"}, 'y'},
        {"typeahead after the key", "", {"yyes\x1B[B"}, 'y'},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write(master_, c.typed_ahead.data(), c.typed_ahead.size()),
                  static_cast<ssize_t>(c.typed_ahead.size()));
        std::thread operator_types([&] {
            if (!wait_for_one_key_mode()) {
                return;
            }
            for (const std::string& piece : c.pieces) {
                EXPECT_EQ(write(master_, piece.data(), piece.size()),
                          static_cast<ssize_t>(piece.size()));
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
        int key;
        {
            StdinReplaced replaced(slave_);
            CapturedConsole captured(false);
            key = ask_one_key(captured.console, "");
        }
        operator_types.join();
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(unread_input(), "") << c.what;
        expect_initial_settings();
        tcflush(master_, TCIFLUSH); // the echo
    }
}

TEST_F(PseudoTerminal, SettingsAreRestoredWhenASignalEndsTheWait) {
    // An operator's Ctrl-C, and a timer or user signal that a script sends, alike.
    for (const int signal_number : {SIGINT, SIGALRM, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal_number));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(slave_, STDIN_FILENO);
            Console console{stderr, false};
            _exit(ask_one_key(console, "") == -1 ? 2 : 3);
        }
        const bool waiting = wait_for_one_key_mode();
        kill(child, waiting ? signal_number : SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(waiting);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        expect_initial_settings();
    }
}

// The new binary file stands beside the old one while the operator is asked: a signal then
// ends the question, and the temporary named where a file system has no unnamed files goes too.
TEST_F(PseudoTerminal, ASignalDuringTheQuestionAlsoRemovesTheNewFile) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.BIN", "old"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        allow_unnamed_files(false);
        std::optional<OutputPlace> place = resolve_output_place(dir.file("NODE.BIN"));
        std::optional<OutputFile> file = place ? OutputFile::open(*place) : std::nullopt;
        if (!file) {
            _exit(4);
        }
        dup2(slave_, STDIN_FILENO);
        Console console{stderr, false};
        _exit(ask_one_key(console, "") == -1 ? 2 : 3);
    }
    const bool waiting = wait_for_one_key_mode();
    kill(child, waiting ? SIGTERM : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    expect_initial_settings();
    EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.BIN"});
    EXPECT_EQ(dir.read_file("NODE.BIN"), "old");
}

} // namespace
} // namespace rezed
