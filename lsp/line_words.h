// A parameter line taken apart as the command handlers read it: the command row its word
// selects and its blank-separated words, with their byte columns for the editor.
#pragma once

#include "compiler/command_table.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rezed::lsp {

// The bytes [begin, end) of one word in its line.
struct Word {
    std::size_t begin;
    std::size_t end;

    std::string_view in(std::string_view line) const { return line.substr(begin, end - begin); }
    bool holds(std::size_t column) const { return column >= begin && column <= end; }
};

struct LineWords {
    // The row the command word selects; nullptr for a comment, an empty line or a line whose
    // first character is no letter (nothing runs for it).
    const CommandEntry* command = nullptr;
    // Every word, the command word first; words are separated by blanks (space, tab, carriage
    // return, line feed), as the handlers pass them.
    std::vector<Word> words;
};

LineWords line_words(std::string_view line);

// The index of the word that holds column (its end included), or nullopt between words.
std::optional<std::size_t> word_at(const LineWords& words, std::size_t column);

// A word of a command line under the cursor.
struct CommandWord {
    std::string_view line; // the whole line's text
    LineWords words;
    std::size_t index;    // of the word in words
    std::string_view keyword; // the command row's

    std::string_view text() const { return words.words[index].in(line); }
};

// The word at column of a line that runs a command, or nullopt for a comment, a line without
// a command word, or a column between words.
std::optional<CommandWord> command_word_at(std::string_view line, std::size_t column);

// True for a word that names another node by its call: a LINKS neighbour or the MAIL mailbox.
bool names_a_node(const CommandWord& word);

// True for the way of a LINKS line: a port or a station of the link table.
bool is_way(const CommandWord& word);

} // namespace rezed::lsp
