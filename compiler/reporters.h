// The diagnostic reporters that every handler uses, and their shorthands. A handler names the
// argument at fault by where it begins in the line; the classic form shows only the line, the
// editors' form and the records also its columns and a note.
#pragma once

#include "compiler/compile_state.h"

#include <cstdint>
#include <string_view>

namespace rezed {

// Whether the diagnostics carry notes and columns (the editors' form or records): a note that
// takes work to write is made only then.
inline bool notes_shown(const CompileState& state) {
    return state.diagnostic_path != nullptr || state.sink != nullptr;
}

// Reports message as an error of the current line as a whole (at its command word, or at
// column 1 after the last line) and counts it.
void line_error(CompileState& state, std::string_view message);
// Reports message as a warning of the current line as a whole and counts it.
void line_warning(CompileState& state, std::string_view message);
// Reports message as an error of the argument that begins at `at`, a position in the current
// line (nullptr: the line as a whole), with a note for the forms that show one ("" for none).
void line_error_at(CompileState& state, const char* at, std::string_view message,
                   std::string_view note = {});
// line_error_at for a warning.
void line_warning_at(CompileState& state, const char* at, std::string_view message,
                     std::string_view note = {});
// line_error_at for a fault of the one character at `at`.
void line_error_char(CompileState& state, const char* at, std::string_view message);
// line_error with "syntax error".
void syntax_error(CompileState& state);
// line_error_at with "syntax error".
void syntax_error_at(CompileState& state, const char* at);
// line_error with "parameter out of range".
void range_error(CompileState& state);
// line_error_at with "parameter out of range" and the note "values are LOW to HIGH", or
// printf's text of note_format with low and high where one is given (e.g. "%lld to %lld baud").
void range_error_at(CompileState& state, const char* at, std::int64_t low, std::int64_t high,
                    const char* note_format = nullptr);
// line_error_at with "parameter out of range" and a note of its own.
void range_error_noted(CompileState& state, const char* at, std::string_view note);
// line_error_at with "port out of ssid range": a user SSID outside the node's range.
void ssid_range_error_at(CompileState& state, const char* at, std::string_view note);
// The one reporter behind all the others: a diagnostic of the given severity at `at` (nullptr:
// the line as a whole), with its note and the strict rule that found it ("" for none), counted.
void report_diagnostic(CompileState& state, Severity severity, const char* at,
                       std::string_view message, std::string_view note, std::string_view rule);
// report_diagnostic for the bytes [at, at_end) rather than the word at `at`.
void report_span(CompileState& state, Severity severity, const char* at, const char* at_end,
                 std::string_view message, std::string_view note, std::string_view rule);
// Where the word at `at` (or the bytes up to at_end where given) lies in the file: its line,
// its first column and the column behind it (nullptr: the command word, or column 1 after the
// last line).
SourceRange source_range(const CompileState& state, const char* at, const char* at_end = nullptr);

} // namespace rezed
