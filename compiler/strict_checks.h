// The checks of the strict rules, called by the line compiler and the handlers only when the
// operator asked for them: each takes the positions the handler has already found, so that no
// line is read twice for them, and reports through the rule's row of kStrictRules.
#pragma once

#include "compiler/command_table.h"
#include "compiler/compile_state.h"
#include "compiler/strict_rules.h"
#include "image/call_field.h"

#include <cstdint>
#include <string>

namespace rezed {

// Whether the strict rules are checked in this compile.
inline bool strict_on(const CompileState& state) {
    return state.strict != StrictLevel::off;
}

// Reports the finding of rule id at [at, at_end) (at_end nullptr: the word at `at`; at
// nullptr: the line as a whole) with text, as a warning or, with --strict=error, an error.
void strict_report(CompileState& state, StrictRuleId id, const char* at, const char* at_end,
                   const std::string& text);
// The text of rule id made from its format and args.
std::string strict_text(StrictRuleId id, ...);

// A word of the line as a message quotes it: at most 32 bytes, each byte outside printable
// ASCII as \xHH, up to `end` or else the end of the word.
std::string quoted_word(const char* at, const char* end = nullptr);

// The line: what is glued to the command word behind its letters; a line with no command word.
void strict_command_word(CompileState& state, const CommandEntry& row, const char* behind_letters);
void strict_skipped_line(CompileState& state, const char* line);
// A piece of a long line, and a NUL byte: the line as read, up to the NUL behind it.
void strict_piece(CompileState& state, const char* line, const char* end);
// A line behind the END line (state placed on it): reports it unless it is a comment or empty;
// true when reported, and nothing later needs reading.
bool strict_after_end(CompileState& state, const char* line);
// After the last line: the call from the file name.
void strict_post_parse(CompileState& state);

// The words at rest, where the command reads no more: a comment is fine.
void strict_rest(CompileState& state, const char* rest, const char* command);
// The characters behind the digits of the number at number, which begins with a digit.
void strict_number_tail(CompileState& state, const char* number);
// What the call at word gives: too long, cut short, and, where its suffix is kept, the SSID.
// after_call is where parse_call stopped.
void strict_call(CompileState& state, const char* word, const char* after_call, bool ssid_kept);

// A line about to write a value that an earlier line (last_line, 0: none) gave otherwise;
// records this line as the last for it.
void strict_replacing(CompileState& state, std::int64_t& last_line, bool differs, const char* what);

// MYCALL: the line ignored; the call, its suffix and the SSID words; the words behind them.
void strict_mycall_ignored(CompileState& state, const char* argument);
void strict_mycall(CompileState& state, const char* call_word, const char* after_call,
                   const char* low_word, const char* high_word, const char* rest);
// MAIL: the call argument at word (parse_call stopped at after_call) and the words behind it.
void strict_mail(CompileState& state, const char* word, const char* after_call, const char* rest);
// NOCOMPRESS, with the words behind its command word.
void strict_nocompress(CompileState& state, const char* rest);

// MODE: a character of the mode text that means nothing.
void strict_mode_character(CompileState& state, const char* at);
// MODE: the digits of the mode text, where they began and ended first (nullptr: none) and the
// first digit apart from them, and the value stored.
void strict_mode_rate(CompileState& state, const char* digits, const char* digits_end,
                      const char* apart, std::uint32_t baud);

// PARMS: the line ignored; the selector word and both numbers as the handler found them.
void strict_parms_ignored(CompileState& state, const char* argument);
void strict_parms(CompileState& state, char selector, const char* selector_word, const char* first,
                  const char* second);
// PARMS s: SSID ssid taken from channel, and a line that only takes it away.
void strict_ssid_taken(CompileState& state, const char* ssid_at, std::int64_t ssid,
                       std::size_t channel);
void strict_ssid_only_taken(CompileState& state, const char* channel_at, std::int64_t ssid,
                            std::int64_t channel);

// LINKS: the parameter word, and the row about to be written (found: an earlier line's row).
void strict_link_parameter(CompileState& state, const char* parameter);
void strict_link_row(CompileState& state, const char* call_at, ConstCallFieldRef call,
                     std::uint8_t route, std::size_t row, bool found, std::uint8_t code);

} // namespace rezed
