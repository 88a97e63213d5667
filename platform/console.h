#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rezed {

// The size of standard error's buffer in a run.
inline constexpr std::size_t kConsoleBufferSize = 64 * 1024;

// How the run's own messages (its failures) are worded.
enum class MessageForm : std::uint8_t {
    classic, // the texts the node's operators have always read
    located, // "PROGRAM: cannot create 'X.BIN': REASON", a line of its own, for build tools
    json     // one JSON object a line, for tools that must not parse prose
};

// Where the run's messages go: a stream and whether a terminal shows it.
struct Console {
    std::FILE* stream;
    bool is_terminal;
    // False in a quiet run: progress texts are left out, everything else is printed.
    bool shows_progress = true;
    MessageForm messages = MessageForm::classic;
    const char* program = "rezed"; // in front of a located message
};

// Standard error with a large full buffer, so that a million diagnostics cost few writes.
Console stderr_console();

// Writes printf-formatted text.
void console_printf(Console& c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// console_printf for a progress text ("Writing ...", " OK!"): nothing when progress is not shown.
void console_progress(Console& c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A failure of the run: classic as it stands, or "\nPROGRAM: located\n", or the JSON line
// {"type":"failure","text":located} with the members of file where one is named.
void console_failure(Console& c, std::string_view classic, std::string_view located,
                     std::string_view file = {});

// "cannot VERB 'NAME': REASON" (the reason of error, an errno value; none for 0), the located
// text of a file that failed.
std::string file_failure_text(std::string_view verb, std::string_view name, int error);

// Writes text holding code page 437 bytes: on a terminal each byte from 0x80 up as the same
// character in UTF-8, otherwise the bytes as given.
void console_write_cp437(Console& c, std::string_view bytes);

// Hands everything written so far to the stream's file.
void console_flush(Console& c);

} // namespace rezed
