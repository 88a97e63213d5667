// One open document as the editor's requests look at it: its text and lines, and the network
// its node belongs to.
#pragma once

#include "lsp/line_words.h"
#include "lsp/text_positions.h"
#include "lsp/workspace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rezed::lsp {

struct DocumentContext {
    std::string_view text;
    std::string_view path; // gives the default call; may name no file on disk
    const TextLines& lines;
    const NetworkView* network; // nullptr: the document is checked on its own
};

// An end column past every line: the range goes to the end of its line.
inline constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

// Bytes [begin, end) of one physical line.
struct ByteRange {
    std::size_t line;
    std::size_t begin;
    std::size_t end;
};

// A place in a file: the document itself or another node's file.
struct FilePlace {
    std::string path;
    ByteRange range;
};

// The command word under the cursor at column of the document's line; nullopt as
// command_word_at gives it.
std::optional<CommandWord> command_word_at(const DocumentContext& context, std::size_t line,
                                           std::size_t column);

// The node of the network that the call named by word (a LINKS or MAIL argument) names, or
// nullptr when there is none or no network.
const Node* node_named_by(const DocumentContext& context, std::string_view word);

// The LINKS line of the document that last wrote, above line, the row that line's link is
// routed via, at that line's neighbour; nullopt where the compiler routes line via no row.
std::optional<FilePlace> via_row_place(const DocumentContext& context, std::size_t line);

// Where the node's MYCALL line lies in its file (its first line when the call comes from the
// file name or from an image).
FilePlace call_line_of(const Node& node);

// The word an operator writes in LINKS for the node: its call, with the lowest SSID of its
// range when that is not 0.
std::string link_word(const Node& node);

} // namespace rezed::lsp
