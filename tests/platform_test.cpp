#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_text_reader.h"
#include "platform/keyboard.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using namespace std::string_literals;

// Runs the test from inside `dir`, as the program runs from the operator's directory.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::string& dir) : saved_(open(".", O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~CurrentDirectory() {
        EXPECT_EQ(fchdir(saved_), 0);
        close(saved_);
    }

  private:
    int saved_;
};

// ---------------------------------------------------------------------------------------------
// File names typed in any case

// node.par, Cfg/Node.Txt, three case variants of one name in multi/, a name of every small
// letter, and one of the characters 0x20 above @ and [ (which only letters have as case pairs).
class DosNames : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(dir_.write_file("node.par", "END\n"));
        ASSERT_TRUE(dir_.make_dir("Cfg"));
        ASSERT_TRUE(dir_.write_file("Cfg/Node.Txt", "END\n"));
        ASSERT_TRUE(dir_.make_dir("multi"));
        for (const char* name : {"ab", "aB", "AB", "cd", "cD"}) {
            ASSERT_TRUE(dir_.write_file("multi/"s + name, name));
        }
        ASSERT_TRUE(dir_.write_file("abcdefghijklmnopqrstuvwxyz", ""));
        ASSERT_TRUE(dir_.write_file("`{", ""));
    }

    ScratchDir dir_;
};

struct NameCase {
    const char* dos_name;
    const char* expected;
};

TEST_F(DosNames, ExistingNamesAreFoundIgnoringCase) {
    const NameCase cases[] = {
        {"NODE.PAR", "node.par"},                  // upper-cased by the run
        {"node.par", "node.par"},                  // exact
        {"CFG\\NODE.TXT", "Cfg/Node.Txt"},         // every component matched
        {"cfg/node.txt", "Cfg/Node.Txt"},          // '/' separates too
        {".\\CFG\\\\NODE.TXT", "./Cfg//Node.Txt"}, // '.', empty component
        {"CFG\\..\\NODE.PAR", "Cfg/../node.par"},  // '..'
        {"CFG\\", "Cfg/"},                         // trailing separator
        {"MULTI\\Ab", "multi/AB"},                 // no exact match: the upper-cased one
        {"MULTI\\ab", "multi/ab"},                 // an exact match wins over the upper-cased
        {"multi\\aB", "multi/aB"},                 // whatever its case
        {"MULTI\\Cd", "multi/cD"},                 // smallest in byte order of cd, cD
        {"MISSING\\NODE.PAR", "MISSING/NODE.PAR"}, // missing directory: name unchanged
        {"CFG\\MISSING.TXT", "CFG/MISSING.TXT"},   // missing file: directory not resolved either
        {"NODE.PAR\\X", "NODE.PAR/X"},             // a file is no directory
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}, // every letter
        {"@[", "@["},                              // no letters: not the name `{
        {"", ""},
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_existing_name(c.dos_name), c.expected) << c.dos_name;
    }
}

TEST_F(DosNames, AbsoluteNamesAreResolvedBelowTheRoot) {
    EXPECT_EQ(resolve_existing_name(dir_.path() + "\\CFG\\NODE.TXT"), dir_.file("Cfg/Node.Txt"));
    EXPECT_EQ(resolve_existing_name(dir_.path() + "//node.PAR"), dir_.path() + "//node.par");
    EXPECT_EQ(resolve_existing_name("/"), "/");
}

TEST_F(DosNames, CreatedNamesKeepAnExistingCaseVariant) {
    const NameCase cases[] = {
        {"NODE.PAR", "node.par"},                  // the existing file is replaced
        {"NODE.BIN", "NODE.BIN"},                  // new: upper-cased
        {"node.bin", "NODE.BIN"},
        {"cfg\\node.lst", "Cfg/NODE.LST"},
        {"CFG\\NODE.TXT", "Cfg/Node.Txt"},         // existing, in a resolved directory
        {"CFG\\NODE.LST", "Cfg/NODE.LST"},         // new, in a resolved directory
        {"MULTI\\Ab", "multi/AB"},                 // several variants: the smallest
        {"MISSING\\NODE.BIN", "MISSING/NODE.BIN"}, // missing directory: creating fails normally
        {"..\\NODE.BIN", "../NODE.BIN"},
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_name_for_create(c.dos_name), c.expected) << c.dos_name;
    }
}

// ---------------------------------------------------------------------------------------------
// The parameter file read as DOS text

// Every line the reader gives, up to its NUL.
std::vector<std::string> read_all_lines(DosTextReader& reader) {
    std::vector<std::string> lines;
    while (const char* line = reader.next_line()) {
        lines.emplace_back(line);
    }
    return lines;
}

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

const std::string k297(297, 'x');
const std::string k103(103, 'x');

// Lines of every length from 0 to 20 characters, so that the line feed stands at every place
// of an eight-byte step, with bytes next to it that differ from it in one bit.
TextCase every_short_length() {
    TextCase c{"every length up to 20", "", {}};
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i) {
            line += "\x8a\x0b\x08\x0e\xff"[i % 5];
        }
        c.text += line + "\n";
        c.lines.push_back(line + "\n");
    }
    return c;
}

const TextCase kTextCases[] = {
    every_short_length(),
    {"line feeds", "MYCALL QX1ABC\nEND\n", {"MYCALL QX1ABC\n", "END\n"}},
    {"CR LF", "MYCALL QX1ABC\r\nEND\r\n", {"MYCALL QX1ABC\n", "END\n"}},
    {"CR anywhere", "\rSP\rEED 8\r\r\n", {"SPEED 8\n"}},
    {"empty lines", "\n\r\n\n", {"\n", "\n", "\n"}},
    {"last line without LF", "SPEED 8\nEND", {"SPEED 8\n", "END"}},
    {"Ctrl-Z inside a line",
     "SPEED 8\nEN\x1A"
     "D\nMORE\n",
     {"SPEED 8\n", "EN"}},
    {"Ctrl-Z at a line start",
     "SPEED 8\n\x1A"
     "END\n",
     {"SPEED 8\n"}},
    {"empty file", "", {}},
    {"only CRs", "\r\r\r\r", {}},
    {"only Ctrl-Z", "\x1A\n", {}},
    {"400 characters", std::string(400, 'x') + "\n", {k297, k103 + "\n"}},
    {"297 characters", k297 + "\n", {k297, "\n"}},
    {"296 characters", std::string(296, 'x') + "\n", {std::string(296, 'x') + "\n"}},
    {"CRs do not count", std::string(297, '\r') + k297 + "\r\n", {k297, "\n"}},
};

TEST(DosTextReader, ReadsTextInMemory) {
    for (const TextCase& c : kTextCases) {
        DosTextReader reader = DosTextReader::from_text(c.text);
        EXPECT_EQ(read_all_lines(reader), c.lines) << c.name;
    }
}

TEST(DosTextReader, ReadsFiles) {
    ScratchDir dir;
    for (const TextCase& c : kTextCases) {
        ASSERT_TRUE(dir.write_file("NODE.PAR", c.text));
        std::optional<DosTextReader> reader = DosTextReader::open(dir.file("NODE.PAR"));
        ASSERT_TRUE(reader.has_value()) << c.name;
        EXPECT_EQ(read_all_lines(*reader), c.lines) << c.name;
    }
}

// Appends lines of at most 64 bytes until `text` holds `size` bytes.
void fill_until(std::string& text, std::size_t size) {
    while (text.size() < size) {
        const std::size_t length = std::min<std::size_t>(64, size - text.size());
        text += std::string(length - 1, 'f') + '\n';
    }
}

// What the reader must give for lines shorter than the line buffer: the text up to its first
// Ctrl-Z, without CRs, cut after each LF.
std::vector<std::string> short_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text.substr(0, text.find('\x1A'))) {
        if (c != '\r') {
            line += c;
        }
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DosTextReader, LinesCrossBlockBoundaries) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    std::string text;
    fill_until(text, kBlock - 4);
    text += "STRADDLE\r\n"; // "STRA" ends the first block
    fill_until(text, 2 * kBlock - 6);
    text += "SPLIT\r\n"; // the CR ends the second block, the LF starts the third
    text += "LAST\x1A"
            "IGNORED\n";
    ASSERT_EQ(text.substr(kBlock - 4, 4), "STRA");
    ASSERT_EQ(text.substr(2 * kBlock - 1, 2), "\r\n");

    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("BIG.PAR", text));
    std::optional<DosTextReader> reader = DosTextReader::open(dir.file("BIG.PAR"));
    ASSERT_TRUE(reader.has_value());
    const std::vector<std::string> lines = read_all_lines(*reader);
    EXPECT_EQ(lines, short_lines(text));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "LAST");
    EXPECT_EQ(lines[lines.size() - 2], "SPLIT\n");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "STRADDLE\n"), lines.end());
}

// What stands right at the end of the first 64 KiB block, and just after it: read from the file
// and from memory, which comes in blocks of the same size.
TEST(DosTextReader, EveryRuleHoldsAtTheBlockBoundary) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    const std::string p297(297, 'p');
    struct Case {
        const char* name;
        std::size_t filled; // whole filler lines of up to 64 bytes, then...
        std::string tail;   // ...this, whose first byte stands at offset `filled`
        std::vector<std::string> last_lines;
    };
    const Case cases[] = {
        {"Ctrl-Z as the first byte of the second block", kBlock, "\x1A" "AFTER\n", {}},
        {"Ctrl-Z as the last byte of the first block", kBlock - 1, "\x1A" "AFTER\n", {}},
        {"a line feed as the last byte of the block", kBlock - 5, "ENDS\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a line feed as the first byte of the next block", kBlock - 4, "ENDS\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a carriage return as the first byte of the next block", kBlock - 4, "ENDS\r\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a carriage return as the last byte of the block", kBlock - 5, "ENDS\r\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a 297-character piece that ends with the block", kBlock - 297, p297 + "REST\n",
         {p297, "REST\n"}},
        {"a 297-character piece across the boundary", kBlock - 100, p297 + "REST\n",
         {p297, "REST\n"}},
        {"a 297-character piece whose line feed starts the next block", kBlock - 297,
         p297 + "\n", {p297, "\n"}},
        {"a 297-character line and its line feed well inside the block", 64, p297 + "\nNEXT\n",
         {p297, "\n", "NEXT\n"}},
        {"a dropped carriage return inside a piece at the boundary", kBlock - 150,
         std::string(149, 'c') + "\r" + std::string(148, 'd') + "\n",
         {std::string(149, 'c') + std::string(148, 'd'), "\n"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        std::string text;
        fill_until(text, c.filled);
        const std::vector<std::string> filler = short_lines(text);
        ASSERT_EQ(text.size(), c.filled);
        text += c.tail;
        ASSERT_TRUE(dir.write_file("BIG.PAR", text));
        std::optional<DosTextReader> file = DosTextReader::open(dir.file("BIG.PAR"));
        ASSERT_TRUE(file.has_value());
        DosTextReader memory = DosTextReader::from_text(text);
        for (DosTextReader* reader : {&*file, &memory}) {
            const std::vector<std::string> lines = read_all_lines(*reader);
            ASSERT_GE(lines.size(), c.last_lines.size()) << c.name;
            EXPECT_TRUE(std::equal(c.last_lines.begin(), c.last_lines.end(),
                                   lines.end() - static_cast<std::ptrdiff_t>(c.last_lines.size())))
                << c.name;
            EXPECT_EQ(lines.size(), filler.size() + c.last_lines.size()) << c.name;
            EXPECT_TRUE(std::equal(filler.begin(), filler.end(), lines.begin())) << c.name;
        }
    }
}

// The NUL behind a line stands on the first byte of the next one until the next line is taken;
// a CR dropped inside a line moves the rest of it, never the next line.
TEST(DosTextReader, EachLineComesWholeAfterTheOneBefore) {
    DosTextReader reader = DosTextReader::from_text("AB\rC\rD\nEF\nG");
    EXPECT_STREQ(reader.next_line(), "ABCD\n");
    EXPECT_STREQ(reader.next_line(), "EF\n");
    EXPECT_STREQ(reader.next_line(), "G");
    EXPECT_EQ(reader.next_line(), nullptr);
    EXPECT_EQ(reader.next_line(), nullptr);
}

TEST(DosTextReader, NulBytesAreStoredLikeOtherCharacters) {
    const std::string text("AB\0CD\nE\n", 8);
    DosTextReader reader = DosTextReader::from_text(text);
    const char* line = reader.next_line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, 6), std::string("AB\0CD\n", 6));
    EXPECT_EQ(line[6], '\0'); // terminator
    line = reader.next_line();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "E\n");
}

TEST(DosTextReader, MissingFilesAndDirectoriesCannotBeOpened) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("NODE.PAR"));
    EXPECT_FALSE(DosTextReader::open(dir.file("NODE.PAR")).has_value());
    EXPECT_FALSE(DosTextReader::open(dir.file("MISSING.PAR")).has_value());
}

TEST(DosTextReader, ReadErrorEndsReading) {
    // Reading this process's memory at address 0 fails with EIO.
    std::optional<DosTextReader> reader = DosTextReader::open("/proc/self/mem");
    if (!reader) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    EXPECT_EQ(reader->next_line(), nullptr);
    EXPECT_EQ(reader->next_line(), nullptr);
}

TEST(DosTextReader, MovedReaderGoesOnAndCloseIsFinal) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", "ONE\nTWO\nTHREE\n"));
    std::optional<DosTextReader> first = DosTextReader::open(dir.file("NODE.PAR"));
    ASSERT_TRUE(first.has_value());
    ASSERT_STREQ(first->next_line(), "ONE\n");

    DosTextReader second = std::move(*first);
    first.reset(); // must not close the file the second reader now owns
    EXPECT_STREQ(second.next_line(), "TWO\n");

    second.close();
    second.close();
    EXPECT_EQ(second.next_line(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Console

// A console whose output is kept in memory.
class CapturedConsole {
  public:
    explicit CapturedConsole(bool is_terminal)
        : console{open_memstream(&data_, &size_), is_terminal} {}
    ~CapturedConsole() {
        std::fclose(console.stream);
        std::free(data_);
    }
    // What the stream has handed on so far, without flushing it.
    std::string flushed() const { return data_ == nullptr ? "" : std::string(data_, size_); }
    std::string text() {
        console_flush(console);
        return flushed();
    }

    Console console;

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

TEST(Console, Cp437IsTranslatedOnlyForATerminal) {
    struct Case {
        const char* cp437;
        const char* utf8;
    };
    const Case cases[] = {
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"}, // top left, horizontal, top right
        {"\xBA  \xBA", "\xE2\x95\x91  \xE2\x95\x91"},             // vertical, blanks, vertical
        {"\xC8\xBC", "\xE2\x95\x9A\xE2\x95\x9D"},                 // bottom left, bottom right
        {"Gr\x81\xE1"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},                    // u umlaut U+00FC, sharp s U+00DF
        {"\x80", "\xC3\x87"},     // first entry, C cedilla U+00C7
        {"\x9E", "\xE2\x82\xA7"}, // peseta U+20A7
        {"\xFF", "\xC2\xA0"},     // last entry, no-break space
        {"plain ASCII\n", "plain ASCII\n"},
    };
    for (const Case& c : cases) {
        CapturedConsole terminal(true);
        console_write_cp437(terminal.console, c.cp437);
        EXPECT_EQ(terminal.text(), c.utf8) << c.cp437;

        CapturedConsole file(false);
        console_write_cp437(file.console, c.cp437);
        EXPECT_EQ(file.text(), c.cp437);
    }
}

TEST(Console, PrintfFormatsItsArguments) {
    CapturedConsole captured(false);
    console_printf(captured.console, "\nLine %3d: %s", 7, "syntax error");
    EXPECT_EQ(captured.text(), "\nLine   7: syntax error");
}

TEST(Console, StderrIsFullyBuffered) {
    // In a child whose standard error is a pipe: a message without a line feed, and one with,
    // reach the pipe only when the console is flushed.
    int messages[2];
    ASSERT_EQ(pipe(messages), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(messages[0]);
        dup2(messages[1], STDERR_FILENO);
        Console console = stderr_console();
        console_printf(console, "a line\n");
        console_printf(console, "and more");
        char nothing_yet = 0;
        // The pipe is empty while the text waits in the buffer; the parent sees it only after.
        const bool held = console.stream == stderr && !console.is_terminal &&
                          write(messages[1], &nothing_yet, 1) == 1;
        console_flush(console);
        _exit(held ? 0 : 1);
    }
    close(messages[1]);
    std::string received;
    char chunk[64];
    for (ssize_t count; (count = read(messages[0], chunk, sizeof chunk)) > 0;) {
        received.append(chunk, static_cast<std::size_t>(count));
    }
    close(messages[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(received, std::string(1, '\0') + "a line\nand more");
}

// ---------------------------------------------------------------------------------------------
// One key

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
        {"\xFF", {0xFF, -1}},       // a byte 0xFF is not the end of input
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

// ---------------------------------------------------------------------------------------------
// Local time

TEST(Clock, GivesCalendarFields) {
    const std::time_t before = std::time(nullptr);
    const LocalTime now = local_time_now();
    // The month and the day as the C library writes them, unless a day ended in between.
    std::tm parts{};
    localtime_r(&before, &parts);
    char month_and_day[8];
    std::strftime(month_and_day, sizeof month_and_day, "%m.%d", &parts);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d.%02d", now.month, now.day);
    if (now.hour != 0 || now.minute != 0) {
        EXPECT_STREQ(shown, month_and_day);
    }
    EXPECT_GE(now.year, 2024); // a full year, not years since 1900
    EXPECT_GE(now.month, 1);   // months count from 1
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
}

// ---------------------------------------------------------------------------------------------
// Child processes for the end-to-end tests

TEST(RunProcess, ReportsWhatTheChildLeft) {
    struct Case {
        std::string script;
        RunOptions options;
        int exit_status;
        std::string stderr_text;
        std::string stdout_text;
    };
    const Case cases[] = {
        {"exit 3", {}, 3, "", ""},
        {"kill -TERM $$", {}, 128 + SIGTERM, "", ""},
        {"printf out; printf err >&2", {}, 0, "err", "out"},
        {"cat", {.stdin_text = "y\nsecond\n"}, 0, "", "y\nsecond\n"},
        {"cat; echo ended", {}, 0, "", "ended\n"}, // input ends at once
        {"printf %s \"$REZED_PROBE\"", {.extra_env = {"REZED_PROBE=seen"}}, 0, "", "seen"},
        {"printf %s \"$HOME\"", {.extra_env = {"HOME=/replaced"}}, 0, "", "/replaced"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = run_process({"/bin/sh", "-c", c.script}, c.options);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.script;
        EXPECT_EQ(result.stderr_text, c.stderr_text) << c.script;
        EXPECT_EQ(result.stdout_text, c.stdout_text) << c.script;
    }
}

TEST(RunProcess, ProgramThatCannotStartGives127) {
    EXPECT_EQ(run_process({"/nonexistent/rezed"}).exit_status, 127);
}

TEST(RunProcess, LargeInputAndOutputsDoNotBlock) {
    const std::string input(1 << 20, 'i');
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "tee /dev/stderr"}, {.stdin_text = input});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.stdout_text.size(), input.size());
    EXPECT_EQ(result.stderr_text.size(), input.size());
    EXPECT_EQ(result.stdout_text, input);
}

TEST(RunProcess, RunsInTheWorkingDirectory) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("probe", "here"));
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "cat probe; echo made > NEW"}, {.working_dir = dir.path()});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.stdout_text, "here");
    EXPECT_EQ(dir.read_file("NEW"), "made\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NEW", "probe"}));
}

TEST(RunProcess, FileSizeLimitMakesWritesFail) {
    ScratchDir dir;
    const ProcessResult result =
        run_process({"/bin/sh", "-c", "head -c 10 /dev/zero > OUT"},
                    {.working_dir = dir.path(), .file_size_limit_bytes = 4});
    EXPECT_EQ(result.exit_status, 1); // a failed write, not death by SIGXFSZ
    EXPECT_EQ(dir.read_file("OUT"), std::string(4, '\0'));
}

} // namespace
} // namespace rezed
