#include "net/dot_graph.h"

#include "image/call_words.h"
#include "platform/text_format.h"

namespace rezed {

namespace {

// A text as a quoted dot string; bytes a damaged image may hold outside
// ASCII would not be valid UTF-8 and become '?'.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
        }
    }
    return out + "\"";
}

std::string vertex(const Node& node, std::size_t id, bool colliding) {
    std::string label = call_text(node) + "\nSSIDs " + std::to_string(node.ssid_low) + "-" +
                        std::to_string(node.ssid_high);
    std::string attributes;
    if (node.solo) {
        label += "\nsolomaster";
        attributes += ", peripheries=2";
    }
    if (!node.compiled) {
        label += "\ndoes not compile";
        attributes += ", style=\"rounded,dashed\", color=gray, fontcolor=gray";
    } else if (colliding) {
        attributes += ", color=red, fontcolor=red";
    }
    return "  n" + std::to_string(id) + " [label=" + quoted(label) + attributes + "];\n";
}

std::string port_label(const Node& node, const NodeLink& link) {
    const unsigned baud = node.channels[link.route].baud;
    return format_text("P%u %s", static_cast<unsigned>(link.route),
                       baud == 0 ? "no channel" : std::to_string(baud * 100).c_str());
}

// The station a route runs via: the call of the row it names.
std::string via_call(const Node& node, const NodeLink& link) {
    const std::uint8_t row = static_cast<std::uint8_t>(link.route & ~kRouteViaRow);
    for (std::size_t i = 0; i < node.link_count; ++i) {
        if (node.links[i].row == row) {
            return shown_call(node.links[i].call);
        }
    }
    return "row " + std::to_string(row);
}

std::string edge(const Network& net, const NetLink& link) {
    const Node& from = net.nodes[link.from];
    const NodeLink& row = from.links[link.from_link];
    const std::string to =
        format_text("%c%zu", link.style == LinkStyle::outside ? 'o' : 'n', std::size_t{link.to});
    std::string attributes;
    if (link.style == LinkStyle::route) {
        attributes = "style=dotted, label=" + quoted("via " + via_call(from, row));
    } else {
        attributes = "taillabel=" + quoted(port_label(from, row));
    }
    if (link.style == LinkStyle::paired) {
        const Node& far = net.nodes[link.to];
        attributes += ", headlabel=" + quoted(port_label(far, far.links[link.to_link]));
    } else if (link.style == LinkStyle::one_sided) {
        attributes += ", style=dashed";
    }
    if (link.faulty) {
        attributes += ", color=red, fontcolor=red";
    }
    return "  n" + std::to_string(link.from) + " -- " + to + " [" + attributes + "];\n";
}

} // namespace

std::string network_dot(const Network& net) {
    // The port labels stand off the line, so that both ends of a short edge stay legible.
    std::string dot =
        "graph network {\n"
        "  graph [nodesep=0.8, ranksep=0.8];\n"
        "  node [shape=box, style=rounded, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9, labelfontsize=9, labeldistance=2.2, "
        "labelangle=25];\n";
    for (std::size_t id = 0; id < net.nodes.size(); ++id) {
        dot += vertex(net.nodes[id], id, net.colliding[id]);
    }
    for (std::size_t id = 0; id < net.outside_calls.size(); ++id) {
        dot += "  o" + std::to_string(id) + " [label=" +
               quoted(net.outside_calls[id] + "\nnot in the files") +
               ", shape=ellipse, style=dashed];\n";
    }
    for (const NetLink& link : net.links) {
        dot += edge(net, link);
    }
    return dot + "}\n";
}

} // namespace rezed
