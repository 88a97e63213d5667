#include "platform/console.h"
#include "tests/support/captured_console.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rezed {
namespace {

using test::CapturedConsole;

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

} // namespace
} // namespace rezed
