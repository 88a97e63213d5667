#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace rezed {

// The size of standard error's buffer in a run.
inline constexpr std::size_t kConsoleBufferSize = 64 * 1024;

// Where the run's messages go: a stream and whether a terminal shows it.
struct Console {
    std::FILE* stream;
    bool is_terminal;
    // False in a quiet run: progress texts are left out, everything else is printed.
    bool shows_progress = true;
};

// Standard error with a large full buffer, so that a million diagnostics cost few writes.
Console stderr_console();

// Writes printf-formatted text.
void console_printf(Console& c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// console_printf for a progress text ("Writing ...", " OK!"): nothing when progress is not shown.
void console_progress(Console& c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes text holding code page 437 bytes: on a terminal each byte from 0x80 up as the same
// character in UTF-8, otherwise the bytes as given.
void console_write_cp437(Console& c, std::string_view bytes);

// Hands everything written so far to the stream's file.
void console_flush(Console& c);

} // namespace rezed
