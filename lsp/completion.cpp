/*
 * Chooses what to offer from the position of the word being written and the command at the start
 * of its line. The line is cut at the cursor and split into words, then the word index and keyword
 * pick one of the item lists. Mode letters also depend on the rest of the document, and calls on
 * the network.
 */
#include "lsp/completion.h"

#include "image/link_params.h"
#include "image/mode_letters.h"
#include "lsp/command_help.h"
#include "lsp/line_words.h"
#include "platform/ascii.h"
#include "platform/text_format.h"

#include <bit>

namespace rezed::lsp {

namespace {

std::vector<Completion> command_words() {
    std::vector<Completion> items;
    for (const CommandEntry& row : command_table) {
        if (const CommandHelp* help = command_help(row.keyword); help && is_written_command(row)) {
            items.push_back({row.keyword, CompletionKind::command, help->synopsis, help->summary});
        }
    }
    return items;
}

// Whether the file's first command is SOLO: the solomaster's letters are offered only then.
bool starts_with_solo(const DocumentContext& context) {
    // The first line with a recognised command decides; lines without one are passed over. A SOLO
    // further down therefore does not count.
    for (std::size_t line = 0; line < context.lines.count(); ++line) {
        const LineWords words = line_words(context.lines.line(line));
        if (words.command != nullptr) {
            return std::string_view(words.command->keyword) == "SOLO";
        }
    }
    return false;
}

std::vector<Completion> mode_letter_items(bool solo) {
    std::vector<Completion> items;
    for (const ModeLetter& letter : mode_letters) {
        // A letter with a refusal text is one that needs SOLO, so it is left out otherwise and
        // marked as such when offered.
        if (letter.refusal == nullptr || solo) {
            items.push_back({std::string(1, letter.letter), CompletionKind::mode_letter,
                             format_text("bit %d (0x%04X)", std::countr_zero(letter.bit),
                                         letter.bit),
                             letter.refusal == nullptr ? "" : "only with SOLO"});
        }
    }
    return items;
}

std::vector<Completion> link_param_items() {
    std::vector<Completion> items;
    for (const LinkParam& param : link_params) {
        items.push_back({std::string(1, param.character), CompletionKind::link_param,
                         format_text("code 0x%02X", param.code), ""});
    }
    return items;
}

std::vector<Completion> call_items(const DocumentContext& context) {
    std::vector<Completion> items;
    if (context.network == nullptr) {
        return items;
    }
    for (const Node& node : context.network->net.nodes) {
        // The document's own node is left out, so a station is not offered as its own neighbour.
        if (node.path != context.path) {
            items.push_back({link_word(node), CompletionKind::call, node_name(node), node.path});
        }
    }
    return items;
}

} // namespace

std::vector<Completion> complete_at(const DocumentContext& context, std::size_t line,
                                    std::size_t column) {
    const std::string_view source = context.lines.line(line);
    // Only the text up to the cursor is split, so words behind it cannot change the index.
    const std::string_view before = source.substr(0, std::min(column, source.size()));
    const LineWords words = line_words(before);
    const bool in_word = !before.empty() && !is_blank(before.back());
    // The index of the word being written: the last one, or a new one after a blank.
    const std::size_t index = words.words.empty() ? 0 : words.words.size() - (in_word ? 1 : 0);
    if (index == 0) {
        // Commands are offered on a blank line or behind a first letter; a line that starts with
        // another character gets nothing.
        if (words.words.empty() || is_letter(before[words.words.front().begin])) {
            return command_words();
        }
        return {};
    }
    if (words.command == nullptr) {
        return {};
    }
    const std::string_view keyword = words.command->keyword;
    if (keyword == "MODE" && index >= 3) {
        return mode_letter_items(starts_with_solo(context));
    }
    // Both the way and the neighbour of a link can be a station's call, so both positions get the
    // calls.
    if (keyword == "LINKS" && (index == 1 || index == 2)) {
        return call_items(context);
    }
    if (keyword == "LINKS" && index == 3) {
        return link_param_items();
    }
    return {};
}

} // namespace rezed::lsp
