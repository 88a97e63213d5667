// The outline of a parameter file: the station's settings, each channel with its lines, and
// the links.
#pragma once

#include "lsp/document_context.h"

#include <string>
#include <vector>

namespace rezed::lsp {

enum class SymbolKind { group, setting, channel, link };

struct Symbol {
    std::string name;
    SymbolKind kind;
    ByteRange first; // the first line it covers (the line's words)
    ByteRange last;  // the last line it covers
    std::vector<Symbol> children;
};

// Three groups at most, "Station", "Channels" and "Links", each with a symbol per line; a
// channel's lines under "Channel N".
std::vector<Symbol> document_symbols(const DocumentContext& context);

} // namespace rezed::lsp
