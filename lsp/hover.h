// What the editor shows over a word of a parameter line: a command with what its line stored
// here, a mode letter, a link parameter, or the node a call names.
#pragma once

#include "lsp/document_context.h"

#include <optional>
#include <string>

namespace rezed::lsp {

struct HoverText {
    ByteRange range; // the word or character hovered
    std::string text;
};

// The hover at byte column of line, or nullopt where there is nothing to tell.
std::optional<HoverText> hover_at(const DocumentContext& context, std::size_t line,
                                  std::size_t column);

} // namespace rezed::lsp
