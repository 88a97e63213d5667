// The diagnostics an editor shows in one document: the compiler's, as rezed reports them for
// the file, and the network's findings at the document's lines.
#pragma once

#include "lsp/protocol_json.h"
#include "lsp/workspace.h"

#include <string>
#include <string_view>

namespace rezed::lsp {

// The protocol's Diagnostic array for the document text at path (named uri by the editor);
// network: its network, or nullptr for a document checked on its own. strict_as_hints shows
// the warnings of the strict rules as hints. A note of the compiler's is the diagnostic's
// related information at the same place, a strict rule its code.
Json document_diagnostics(std::string_view text, const std::string& path, const std::string& uri,
                          const NetworkView* network, bool strict_as_hints);

} // namespace rezed::lsp
