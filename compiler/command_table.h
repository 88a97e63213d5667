// The parameter language's keywords, in the order that decides which command
// an abbreviation selects.
#pragma once

#include "compiler/compile_state.h"

#include <cstddef>
#include <span>

namespace rezed {

// A handler gets the line positioned in its command word, behind the letters that chose the
// row; the word's blank-delimited rest (the 25 of AX25) is still before the first argument.
using CommandHandler = void (*)(CompileState& state, const char* line);

struct CommandEntry {
    const char* keyword; // upper case; the empty keyword marks the fallback row
    CommandHandler handler;
};

// Longest command word that is built from a line; longer words are never looked at.
inline constexpr std::size_t kCommandWordMax = 13;

// The rows, searched from the top; the fallback row comes last. Their count is the table's own.
extern const std::span<const CommandEntry> command_table;

// The row that the command word at the start of text selects: the first row
// whose keyword begins with the word, or the fallback row. The word is made of
// the letters up to the first other character, at most kCommandWordMax of
// them, in either case; the empty word selects row 1. Moves text behind the
// letters it looked at.
const CommandEntry& select_command(const char*& text);

// Handler of END: ends the line loop; the rest of the line is ignored.
void end_command(CompileState& state, const char* line);
// Handler of the fallback row: "invalid command".
void invalid_command(CompileState& state, const char* line);
// Handler of the NOCOM guard row, which keeps N to NOCOM from meaning
// NOCOMPRESS: "syntax error", whatever the line holds.
void syntax_error(CompileState& state, const char* line);

} // namespace rezed
