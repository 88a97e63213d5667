/*
 * Finds the word under the cursor and leads a way to the LINKS line behind its row, another call
 * to its node's MYCALL line.
 */
#include "lsp/definition.h"

#include "lsp/line_words.h"

namespace rezed::lsp {

std::optional<FilePlace> definition_at(const DocumentContext& context, std::size_t line,
                                       std::size_t column) {
    const std::optional<CommandWord> at_cursor = command_word_at(context, line, column);
    if (!at_cursor) {
        return std::nullopt;
    }
    if (is_way(*at_cursor)) {
        return via_row_place(context, line);
    }
    if (names_a_node(*at_cursor)) {
        // A call that names no node of the network gives nullopt.
        if (const Node* node = node_named_by(context, at_cursor->text())) {
            return call_line_of(*node);
        }
    }
    return std::nullopt;
}

} // namespace rezed::lsp
