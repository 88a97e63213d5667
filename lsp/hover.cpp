/*
 * Answers a hover by finding the word under the cursor and branching on the line's command and the
 * word's place in it. The command word gets its help and what the line stored, which takes a
 * compile of the text up to that line. Mode letters and link parameters are explained from fixed
 * tables and need no network, so they are answered before the test for one. The calls come last,
 * since they are looked up among the network's nodes.
 */
#include "lsp/hover.h"

#include "image/link_params.h"
#include "image/mode_letters.h"
#include "lsp/command_help.h"
#include "lsp/line_effect.h"
#include "lsp/line_words.h"
#include "platform/ascii.h"
#include "platform/text_format.h"

#include <bit>

namespace rezed::lsp {

namespace {

std::string command_text(const DocumentContext& context, std::size_t line,
                         const CommandEntry& row, std::string_view source) {
    // Without help the text is empty, which hover_at turns into no hover at all.
    const CommandHelp* help = command_help(row.keyword);
    if (help == nullptr) {
        return "";
    }
    std::string text = std::string(help->synopsis) + "\n" + help->summary;
    // A row that is_written_command turns down gets its help alone, with no short form and no
    // compile of the text.
    if (!is_written_command(row)) {
        return text;
    }
    // The short form is told only where it differs from the full keyword.
    const std::string shortest = shortest_word(row.keyword);
    if (shortest != row.keyword) {
        text += "\nShortest form: " + shortest + ".";
    }
    std::string_view shown = source;
    while (!shown.empty() && is_blank(shown.back())) {
        shown.remove_suffix(1);
    }
    while (!shown.empty() && is_blank(shown.front())) {
        shown.remove_prefix(1);
    }
    return text + "\nHere: " + std::string(shown) + ": " +
           stored_by_line(context.text, context.path, line);
}

std::string mode_letter_text(const ModeLetter& letter) {
    // countr_zero turns the one-bit mask into its bit number: 0x1000 gives 12.
    std::string text = format_text("Mode letter %c: sets bit %d (0x%04X) of the channel's mode word.",
                                   letter.letter, std::countr_zero(letter.bit), letter.bit);
    if (letter.refusal != nullptr) {
        // The mode's name is the refusal's first words: "Sync mode only with solomaster".
        const std::string_view refusal = letter.refusal;
        // From "Sync mode only with solomaster" this takes "Sync mode". Without " only" in it, the
        // whole refusal would serve as the name.
        const std::string_view name = refusal.substr(0, refusal.find(" only"));
        // The name is a view into the refusal and has no NUL at its own end, so its length goes
        // along with it.
        text += format_text("\n%.*s: only with SOLO; the normal master refuses it with \"%s\".",
                            static_cast<int>(name.size()), name.data(), letter.refusal);
    } else {
        text += "\nIts meaning belongs to the node's programs.";
    }
    return text;
}

std::string link_param_text(char character) {
    const LinkParam* param = find_link_param(character);
    if (param == nullptr) {
        return format_text("'%c' is no link parameter: \"unknown link parameter\"; the row is "
                           "written with none.",
                           character);
    }
    return format_text("Link parameter '%c': code 0x%02X in the row's parameter byte; its "
                       "meaning belongs to the node's master program.",
                       param->character, param->code);
}

std::string call_hover_text(const DocumentContext& context, std::string_view word) {
    const Node* node = node_named_by(context, word);
    if (node == nullptr) {
        return std::string(word) + ": no node of this directory's network";
    }
    // Lines are counted from 0 inside and shown from 1, hence the + 1 below.
    const FilePlace place = call_line_of(*node);
    return format_text("%s: %s line %zu, SSIDs %u to %u", call_text(*node).c_str(),
                       node->path.c_str(), place.range.line + 1, node->ssid_low,
                       node->ssid_high);
}

} // namespace

std::optional<HoverText> hover_at(const DocumentContext& context, std::size_t line,
                                  std::size_t column) {
    const std::optional<CommandWord> at_cursor = command_word_at(context, line, column);
    if (!at_cursor) {
        return std::nullopt;
    }
    const std::string_view source = at_cursor->line;
    const LineWords& words = at_cursor->words;
    const std::size_t index = at_cursor->index;
    const Word& word = words.words[index];
    const std::string_view keyword = at_cursor->keyword;
    // The range spans the whole word, wherever in it the cursor stands.
    const ByteRange whole{line, word.begin, word.end};
    if (index == 0) {
        std::string text = command_text(context, line, *words.command, source);
        return text.empty() ? std::nullopt : std::optional<HoverText>({whole, text});
    }
    // The character under the cursor; at a word's end, the one before it.
    const std::size_t at = column < word.end ? column : word.end - 1;
    // Word 0 is MODE and word 1 the channel, so letters can stand from word 2 on.
    if (keyword == "MODE" && index >= 2) {
        // The table holds the letter's index plus one, so that 0 can mean no letter. The cast to
        // unsigned char keeps a byte from 0x80 up from becoming a negative index.
        const std::uint8_t row = mode_letter_rows[static_cast<unsigned char>(to_lower_ascii(source[at]))];
        if (row != 0) {
            return HoverText{{line, at, at + 1}, mode_letter_text(mode_letters[row - 1])};
        }
        return std::nullopt;
    }
    if (keyword == "LINKS" && index == 3) {
        // The word's first character is the one explained and marked, even when the cursor stands
        // further on in the word.
        return HoverText{{line, word.begin, word.begin + 1}, link_param_text(source[word.begin])};
    }
    // A neighbour in LINKS, a via station (a way the line's link is routed via) or the mailbox.
    if (context.network == nullptr) {
        return std::nullopt;
    }
    // A way can also be a port, which names no node. Only a line whose link goes via a row counts
    // here, and is_way is tested first, so that other words do not ask for the row's place.
    const bool via = is_way(*at_cursor) && via_row_place(context, line).has_value();
    if (via || names_a_node(*at_cursor)) {
        return HoverText{whole, call_hover_text(context, at_cursor->text())};
    }
    return std::nullopt;
}

} // namespace rezed::lsp
