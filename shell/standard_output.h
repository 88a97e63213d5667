// Standard output of every program, written one way and checked once at the end: a report cut
// short by a full disk or a closed pipe must never pass for a whole one.
#pragma once

#include <string_view>

namespace rezed {

// Writes text to standard output. A text can carry bytes of a damaged image or file as they
// stand (a call is shown as stored): on a terminal a control byte could be taken for a command,
// so there each but a line feed and a tab shows as '?'; redirected, every byte is kept.
void print_output(std::string_view text);

// Writes bytes to standard output as they are, also on a terminal (a drawing, not text); false
// when the write failed.
bool print_raw_output(std::string_view bytes);

// Flushes standard output; when anything written to it was lost, says so on standard error
// ("PROGRAM: cannot write standard output: REASON") and returns false.
bool flush_output(std::string_view program);

} // namespace rezed
