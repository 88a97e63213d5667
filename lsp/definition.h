// Where a call of a parameter line is defined: a neighbour's call in LINKS (or the mailbox in
// MAIL) at the MYCALL line of that node's file, a via station at the LINKS line that last wrote
// the row the compiler routes the link via.
#pragma once

#include "lsp/document_context.h"

#include <optional>

namespace rezed::lsp {

// The definition of the call at byte column of line, or nullopt where there is none.
std::optional<FilePlace> definition_at(const DocumentContext& context, std::size_t line,
                                       std::size_t column);

} // namespace rezed::lsp
