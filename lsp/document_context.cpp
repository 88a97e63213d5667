#include "lsp/document_context.h"

#include "net/call_index.h"

namespace rezed::lsp {

const Node* node_named_by(const DocumentContext& context, std::string_view word) {
    if (context.network == nullptr || word.empty()) {
        return nullptr;
    }
    const std::string text(word);
    CallField call{};
    parse_call(text.c_str(), call);
    const std::vector<Node>& nodes = context.network->net.nodes;
    const NamedNodes named = CallIndex(nodes).named_by(call);
    return named.count == 0 ? nullptr : &nodes[named.first];
}

FilePlace call_line_of(const DocumentContext& context, const Node& node) {
    FilePlace place{node.path, {0, 0, 0}};
    if (context.network == nullptr || node.mycall_line == 0) {
        return place;
    }
    const auto file = context.network->files.find(node.path);
    if (file == context.network->files.end()) {
        return place;
    }
    const CompiledLine line =
        place_of_line(file->second.lines, node.mycall_line, file->second.physical_line_count);
    place.range = {line.physical, line.begin, line.end};
    return place;
}

std::string link_word(const Node& node) {
    return node.ssid_low == 0 ? call_text(node)
                              : call_text(node) + "-" + std::to_string(node.ssid_low);
}

} // namespace rezed::lsp
