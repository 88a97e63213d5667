/*
 * Resolves words and lines of an open document to nodes and places in files. Calls are looked up
 * in the network, while via rows are traced in the document's own text.
 */
#include "lsp/document_context.h"

#include "lsp/line_effect.h"
#include "net/call_index.h"

namespace rezed::lsp {

std::optional<CommandWord> command_word_at(const DocumentContext& context, std::size_t line,
                                           std::size_t column) {
    return command_word_at(context.lines.line(line), column);
}

const Node* node_named_by(const DocumentContext& context, std::string_view word) {
    if (context.network == nullptr || word.empty()) {
        return nullptr;
    }
    // The parser takes a C string, and a view need not end in a null character.
    const std::string text(word);
    CallField call{};
    parse_call(text.c_str(), call);
    const std::vector<Node>& nodes = context.network->net.nodes;
    const NamedNodes named = CallIndex(nodes).named_by(call);
    // If several nodes match, the first is taken. The pointer refers to the network's own node
    // list and is valid only as long as that list is unchanged.
    return named.count == 0 ? nullptr : &nodes[named.first];
}

std::optional<FilePlace> via_row_place(const DocumentContext& context, std::size_t line) {
    const std::optional<std::size_t> written = via_row_line(context.text, context.path, line);
    if (!written) {
        return std::nullopt;
    }
    const LineWords words = line_words(context.lines.line(*written));
    // The row may come from a piece behind a long line's first 297 bytes, which the compiler
    // takes as a line of its own: then the whole line.
    if (words.command == nullptr || std::string_view(words.command->keyword) != "LINKS" ||
        words.words.size() < 3) {
        return FilePlace{std::string(context.path), {*written, 0, kWholeLine}};
    }
    // Word 0 is LINKS, word 1 the way and word 2 the neighbour, hence the test for three words
    // above.
    const Word& neighbour = words.words[2];
    return FilePlace{std::string(context.path), {*written, neighbour.begin, neighbour.end}};
}

FilePlace call_line_of(const Node& node) {
    // MYCALL lines count from 1, so 0 or less means there is none and the place is the empty start
    // of the file.
    if (node.mycall_line <= 0) {
        return {node.path, {0, 0, 0}};
    }
    return {node.path, {static_cast<std::size_t>(node.mycall_line - 1), 0, kWholeLine}};
}

std::string link_word(const Node& node) {
    return node.ssid_low == 0 ? call_text(node)
                              : call_text(node) + "-" + std::to_string(node.ssid_low);
}

} // namespace rezed::lsp
