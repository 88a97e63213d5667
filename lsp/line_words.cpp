/*
 * Splits a line at its blanks into byte ranges and has the compiler's own select_command choose
 * the command row. The cursor lookup builds on that split, and the tests at the end judge a word
 * by its keyword and index, with the command word as 0.
 */
#include "lsp/line_words.h"

#include "platform/ascii.h"

#include <string>

namespace rezed::lsp {

LineWords line_words(std::string_view line) {
    LineWords result;
    for (std::size_t at = 0; at < line.size();) {
        while (at < line.size() && is_blank(line[at])) {
            ++at;
        }
        const std::size_t begin = at;
        while (at < line.size() && !is_blank(line[at])) {
            ++at;
        }
        // Blanks at the end of a line leave begin equal to at, which would add an empty word:
        // "MODE 1 " gives [0, 4) and [5, 6) and no third.
        if (at > begin) {
            result.words.push_back({begin, at});
        }
    }
    if (result.words.empty()) {
        return result;
    }
    const char first = line[result.words.front().begin];
    // The words are kept although no command is set, so a caller must test command before using
    // it.
    if (first == '*' || first == ';' || !is_letter(first)) {
        return result;
    }
    // The line up to the first NUL, as the compiler sees it.
    const std::string text(line.substr(result.words.front().begin));
    const char* cursor = text.c_str();
    result.command = &select_command(cursor);
    return result;
}

std::optional<std::size_t> word_at(const LineWords& words, std::size_t column) {
    for (std::size_t i = 0; i < words.words.size(); ++i) {
        // At least one blank parts two words, so a column matches one at most, even with the end
        // included.
        if (words.words[i].holds(column)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<CommandWord> command_word_at(std::string_view line, std::size_t column) {
    LineWords words = line_words(line);
    const std::optional<std::size_t> index = word_at(words, column);
    if (!index || words.command == nullptr) {
        return std::nullopt;
    }
    const std::string_view keyword = words.command->keyword;
    // The result holds a view of line, so the caller's text must outlive it.
    return CommandWord{line, std::move(words), *index, keyword};
}

bool names_a_node(const CommandWord& word) {
    return (word.keyword == "LINKS" && word.index == 2) ||
           (word.keyword == "MAIL" && word.index == 1);
}

bool is_way(const CommandWord& word) {
    return word.keyword == "LINKS" && word.index == 1;
}

} // namespace rezed::lsp
