// What the editor offers to complete: command words at the start of a line, mode letters
// after MODE's rate, link parameters, and the calls of the network's nodes in LINKS.
#pragma once

#include "lsp/document_context.h"

#include <string>
#include <vector>

namespace rezed::lsp {

enum class CompletionKind { command, mode_letter, link_param, call };

struct Completion {
    std::string label;
    CompletionKind kind;
    std::string detail;
    std::string documentation;
};

// The completions at byte column of line.
std::vector<Completion> complete_at(const DocumentContext& context, std::size_t line,
                                    std::size_t column);

} // namespace rezed::lsp
