#include "net/dot_graph.h"

#include "image/call_words.h"
#include "net/findings.h"
#include "platform/text_format.h"

#include <algorithm>

namespace rezed {

namespace {

// Up to this many vertices the hierarchical layout keeps a small map readable
// (and its port cells in rows); from here on it would draw a tall chain.
constexpr std::size_t kForceDirectedFrom = 9;
// From here on the multiscale layout: the plain force-directed one takes seconds.
constexpr std::size_t kMultiscaleFrom = 300;
// Below this many vertices a force-directed map routes its links around the boxes.
constexpr std::size_t kCurvedLinksBelow = 64;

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

// A text inside a record label, where braces, bars and angle brackets shape the cells.
std::string record_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '{' || c == '}' || c == '|' || c == '<' || c == '>' || c == ' ' || c == '"' ||
            c == '\\') {
            out += '\\';
        }
        out += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
    }
    return out;
}

// A vertex's name must tell it from every other: a byte from 0x80 up, which quoted() would
// make a '?' like any other, is written as '?' and its two hex digits instead.
std::string distinct(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            out += format_text("?%02X", byte);
        } else {
            out += c;
        }
    }
    return out;
}

std::string vertex_name(const Node& node) {
    return quoted(distinct(node_name(node) + " (" + node.path + ")"));
}

std::string outside_name(const std::string& call) {
    return quoted(distinct(call) + " (not in the files)");
}

std::string baud_text(unsigned hundreds) {
    return hundreds == 0 ? "no channel" : std::to_string(hundreds * 100);
}

// "PATH:LINE", "PATH row 3" or "PATH channel 2": where the operator finds it.
std::string where(const Place& place) {
    switch (place.unit) {
    case Place::Unit::line:
        return place.path + ":" + std::to_string(place.number);
    case Place::Unit::row:
        return place.path + " row " + std::to_string(place.number);
    case Place::Unit::channel:
        return place.path + " channel " + std::to_string(place.number);
    case Place::Unit::file:
        break;
    }
    return place.path;
}

// The ports that the node's links use, each once, in order.
std::vector<std::uint8_t> used_ports(const Node& node) {
    std::vector<std::uint8_t> ports;
    for (std::size_t i = 0; i < node.link_count; ++i) {
        const NodeLink& link = node.links[i];
        if (!link.is_via() && link.route < kChannelCount) {
            ports.push_back(link.route);
        }
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

std::string node_tooltip(const Node& node) {
    std::string text =
        station_call(node) + ", SSIDs " + std::to_string(node.ssid_low) + "-" +
        std::to_string(node.ssid_high) + ", " + (node.solo ? "solomaster" : "normal master") +
        "; " +
        (node.source == NodeSource::image ? node.path + ", an image" : where(call_place(node)));
    if (!node.compiled) {
        return text + "; does not compile";
    }
    std::string channels;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (node.channels[ch].baud != 0) {
            if (!channels.empty()) {
                channels += ", ";
            }
            channels += std::to_string(ch) + " at " + std::to_string(node.channels[ch].baud * 100) +
                        " baud";
        }
    }
    return text + "; channels: " + (channels.empty() ? "none" : channels);
}

std::string vertex(const Node& node, bool colliding) {
    std::string label = record_text(call_text(node)) + "\\nSSIDs\\ " +
                        std::to_string(node.ssid_low) + "-" + std::to_string(node.ssid_high);
    std::string attributes;
    if (node.solo) {
        label += "\\nsolomaster";
    }
    if (!node.compiled) {
        label += "\\ndoes\\ not\\ compile";
        attributes += ", style=\"filled,dashed\", color=gray, fontcolor=gray";
    } else if (colliding) {
        attributes += ", color=red, fontcolor=red";
    }
    const std::vector<std::uint8_t> ports = used_ports(node);
    if (!ports.empty()) {
        label += "|{";
        for (std::size_t k = 0; k < ports.size(); ++k) {
            const unsigned port = ports[k];
            label += k > 0 ? "|<P" : "<P";
            label += std::to_string(port) + "> P" + std::to_string(port) + "\\ " +
                     baud_text(node.channels[port].baud);
        }
        label += "}";
    }
    // The record's text is built escaped already; only the quotes around it are added.
    return "  " + vertex_name(node) + " [label=\"{" + label +
           "}\", tooltip=" + quoted(node_tooltip(node)) + attributes + "];\n";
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

// "QX1ABC port 2 (9600 baud, QX1ABC.PAR:9)": one end of a link.
std::string end_text(const Node& node, const NodeLink& link) {
    return station_call(node) + " port " + std::to_string(link.route) + " (" +
           (node.channels[link.route].baud == 0
                ? std::string("no channel")
                : std::to_string(node.channels[link.route].baud * 100) + " baud") +
           ", " + where(link_place(node, link)) + ")";
}

std::string edge_tooltip(const Network& net, const NetLink& link) {
    const Node& from = net.nodes[link.from];
    const NodeLink& row = from.links[link.from_link];
    const std::string far =
        link.to_outside ? net.outside_calls[link.to] : station_call(net.nodes[link.to]);
    std::string text;
    switch (link.style) {
    case LinkStyle::paired: {
        const Node& to = net.nodes[link.to];
        text = end_text(from, row) + " and " + end_text(to, to.links[link.to_link]) +
               ": listed at both ends";
        break;
    }
    case LinkStyle::one_sided:
        text = end_text(from, row) + " to " + far + ": one-sided, no link back pairs with it";
        break;
    case LinkStyle::outside:
        text = end_text(from, row) + " to " + far + ": a call outside the files";
        break;
    case LinkStyle::route:
        text = station_call(from) + " reaches " + shown_call(row.call) + " via " +
               via_call(from, row) + " (" + where(link_place(from, row)) + ")";
        break;
    case LinkStyle::ambiguous:
        text = end_text(from, row) + " to " + shown_call(row.call) +
               ": could name this node or another";
        break;
    }
    return link.faulty ? text + "; faulty: see the findings" : text;
}

std::string edge(const Network& net, const NetLink& link) {
    const Node& from = net.nodes[link.from];
    const NodeLink& row = from.links[link.from_link];
    std::string tail = vertex_name(from);
    if (!row.is_via() && row.route < kChannelCount) {
        tail += ":P" + std::to_string(row.route);
    }
    std::string head = link.to_outside ? outside_name(net.outside_calls[link.to])
                                       : vertex_name(net.nodes[link.to]);
    std::string attributes;
    switch (link.style) {
    case LinkStyle::paired: {
        const Node& to = net.nodes[link.to];
        head += ":P" + std::to_string(to.links[link.to_link].route);
        break;
    }
    case LinkStyle::one_sided:
        attributes = ", style=dashed";
        break;
    case LinkStyle::outside:
        break;
    case LinkStyle::route:
        attributes = ", style=dotted, color=gray30, fontcolor=gray30, label=" +
                     quoted("via " + via_call(from, row));
        break;
    case LinkStyle::ambiguous:
        attributes = ", style=dashed, color=darkorange, fontcolor=darkorange, label=\"could be\"";
        break;
    }
    if (link.faulty) {
        attributes += ", color=red, fontcolor=red, penwidth=2";
    }
    return "  " + tail + " -- " + head + " [tooltip=" + quoted(edge_tooltip(net, link)) +
           attributes + "];\n";
}

// The key to the map's colours and lines, drawn under it whatever the layout.
constexpr const char* kLegend =
    "<<TABLE BORDER=\"1\" COLOR=\"gray60\" CELLBORDER=\"0\" CELLSPACING=\"1\" CELLPADDING=\"2\">"
    "<TR><TD COLSPAN=\"2\" ALIGN=\"LEFT\"><B>Legend</B></TD></TR>"
    "<TR><TD ALIGN=\"LEFT\">&#9472;&#9472;&#9472;</TD>"
    "<TD ALIGN=\"LEFT\">link listed at both ends</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\">&#8211; &#8211; &#8211;</TD>"
    "<TD ALIGN=\"LEFT\">one-sided: no link back pairs with it</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\"><FONT COLOR=\"red\">&#9472;&#9472;&#9472;</FONT></TD>"
    "<TD ALIGN=\"LEFT\">faulty: a finding on the link, route or node</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\"><FONT COLOR=\"gray30\">&#183; &#183; &#183; &#183;</FONT></TD>"
    "<TD ALIGN=\"LEFT\">route via another station</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\"><FONT COLOR=\"darkorange\">&#8211; &#8211; &#8211;</FONT></TD>"
    "<TD ALIGN=\"LEFT\">a row that could name several nodes, to each</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\">( &#8211; &#8211; )</TD>"
    "<TD ALIGN=\"LEFT\">a call outside the files</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\">Pn baud</TD>"
    "<TD ALIGN=\"LEFT\">the node's port n and its channel's rate</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\"><FONT COLOR=\"red\">QX1ABC</FONT></TD>"
    "<TD ALIGN=\"LEFT\">a node whose call and SSIDs another node shares</TD></TR>"
    "<TR><TD ALIGN=\"LEFT\"><FONT COLOR=\"gray\">QX1ABC</FONT></TD>"
    "<TD ALIGN=\"LEFT\">a node whose file does not compile</TD></TR>"
    "</TABLE>>";

std::string graph_attributes(const char* layout, std::size_t vertices) {
    std::string attributes = std::string("  graph [layout=") + layout +
                             ", fontname=\"Helvetica\", fontsize=10, labelloc=b, "
                             "labeljust=l, label=" +
                             kLegend;
    if (layout == std::string("dot")) {
        return attributes + ", nodesep=0.6, ranksep=0.9];\n";
    }
    // Boxes kept apart; links drawn first, so that the boxes' white covers them.
    attributes += ", sep=\"+6\", outputorder=edgesfirst";
    if (layout == std::string("neato")) {
        // A seeded random start instead of the default one: as reproducible, and small maps
        // come out nearer square than from the default's start.
        attributes += ", overlap=false, start=3";
    } else {
        // Spread evenly rather than pushed apart box by box: in a tenth of the time, and the
        // network keeps its shape instead of turning into a wide strip.
        attributes += ", overlap=scale";
    }
    if (vertices < kCurvedLinksBelow) {
        // Curves around the boxes, so that no link crosses a label: their routing grows
        // steeply with the map (a second at 60 boxes, a minute and a half at 290).
        attributes += ", splines=true";
    }
    return attributes + "];\n";
}

} // namespace

const char* layout_for(std::size_t vertices) {
    return vertices < kForceDirectedFrom ? "dot" : vertices < kMultiscaleFrom ? "neato" : "sfdp";
}

MapGraph network_dot(const Network& net, const std::vector<bool>& shown) {
    const auto drawn = [&](std::uint32_t id) { return shown.empty() || shown[id]; };
    std::vector<bool> outside_drawn(net.outside_calls.size(), false);
    for (const NetLink& link : net.links) {
        if (link.to_outside && drawn(link.from)) {
            outside_drawn[link.to] = true;
        }
    }
    std::size_t vertices = 0;
    for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
        vertices += drawn(id) ? 1 : 0;
    }
    vertices +=
        static_cast<std::size_t>(std::count(outside_drawn.begin(), outside_drawn.end(), true));
    MapGraph graph{"", layout_for(vertices)};
    std::string& dot = graph.dot;
    dot = "graph network {\n" + graph_attributes(graph.layout, vertices) +
          "  node [shape=Mrecord, style=filled, fillcolor=white, fontname=\"Helvetica\", "
          "fontsize=11];\n"
          "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
        if (drawn(id)) {
            dot += vertex(net.nodes[id], net.colliding[id]);
        }
    }
    for (std::size_t id = 0; id < net.outside_calls.size(); ++id) {
        if (outside_drawn[id]) {
            dot += "  " + outside_name(net.outside_calls[id]) +
                   " [label=" + quoted(net.outside_calls[id] + "\nnot in the files") +
                   ", shape=ellipse, style=\"filled,dashed\", tooltip=" +
                   quoted(net.outside_calls[id] + ": a call that names no node of the files") +
                   "];\n";
        }
    }
    for (const NetLink& link : net.links) {
        if (drawn(link.from) && (link.to_outside || drawn(link.to))) {
            dot += edge(net, link);
        }
    }
    dot += "}\n";
    return graph;
}

} // namespace rezed
