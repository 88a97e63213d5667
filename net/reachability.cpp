/*
 * Builds an undirected graph of the links paired at both ends and searches it breadth first. The
 * search leaves in by, for each node it reaches, the link that node was first reached by.
 * check_islands starts a search at each node still unreached and warns when there is more than one
 * part; paths_from searches once and follows by back to the start. find_node uses no graph: it
 * turns a word into an index into net.nodes, the kind of number paths_from takes as its start.
 */
#include "net/reachability.h"

#include "image/call_words.h"
#include "net/call_index.h"
#include "platform/file_identity.h"

#include <algorithm>
#include <map>
#include <vector>

namespace rezed {

namespace {

// The nodes each node shares a paired link with, as one array of edges per node.
struct Graph {
    std::vector<std::uint32_t> first; // node k's edges are edge[first[k]] to edge[first[k + 1]]
    std::vector<std::uint32_t> edge;  // indices into the network's links

    // Counts each node's edges one place up, sums the counts into offsets, then fills in the
    // edges. With links 0 (node 0 to 1) and 1 (node 1 to 2), first goes from 0, 1, 2, 1 to 0, 1,
    // 3, 4 and edge becomes 0, 0, 1, 1. Both passes must pick the same links, or a node's edges
    // would run into the next one's.
    explicit Graph(const Network& net) : first(net.nodes.size() + 1, 0) {
        for (const NetLink& link : net.links) {
            if (link.style == LinkStyle::paired) {
                ++first[link.from + 1];
                ++first[link.to + 1];
            }
        }
        for (std::size_t k = 1; k < first.size(); ++k) {
            first[k] += first[k - 1];
        }
        edge.resize(first.back());
        std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
        for (std::uint32_t l = 0; l < net.links.size(); ++l) {
            const NetLink& link = net.links[l];
            if (link.style == LinkStyle::paired) {
                edge[filled[link.from]++] = l;
                edge[filled[link.to]++] = l;
            }
        }
    }
};

constexpr std::uint32_t kNotReached = UINT32_MAX;

constexpr std::uint32_t kStart = UINT32_MAX - 1;

// Breadth first from start over the nodes not reached before: marks each with the link it was
// first reached by (start with kStart) and gives them in the order reached.
std::vector<std::uint32_t> reach_from(const Network& net, const Graph& graph, std::uint32_t start,
                                      std::vector<std::uint32_t>& by) {
    // start must not have been reached yet, as its entry in by is overwritten without a test.
    std::vector<std::uint32_t> queue = {start};
    by[start] = kStart;
    // queue is both the work list and the result. It grows inside the loop, so it is walked by
    // index, as push_back can invalidate iterators.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t e = graph.first[at]; e < graph.first[at + 1]; ++e) {
            const NetLink& link = net.links[graph.edge[e]];
            const std::uint32_t far = link.from == at ? link.to : link.from;
            if (by[far] == kNotReached) {
                by[far] = graph.edge[e];
                queue.push_back(far);
            }
        }
    }
    return queue;
}

// "6 nodes (QX1ABC, ..., QX5EFG)": at most ten calls, then how many more.
std::string part_text(const Network& net, const std::vector<std::uint32_t>& part) {
    constexpr std::size_t kCallsShown = 10;
    std::string text = counted(part.size(), "node", "nodes") + " (";
    for (std::size_t k = 0; k < part.size() && k < kCallsShown; ++k) {
        if (k > 0) {
            text += ", ";
        }
        text += station_call(net.nodes[part[k]]);
    }
    if (part.size() > kCallsShown) {
        text += " and " + std::to_string(part.size() - kCallsShown) + " more";
    }
    return text + ")";
}

// link is an index into node.links, not a table row, and must not pick a via row, whose route is
// no port number.
std::string port_text(const Node& node, std::uint8_t link) {
    return "P" + std::to_string(node.links[link].route);
}

} // namespace

void check_islands(Network& net, const CheckOptions&, FindingList& findings) {
    if (net.skipped > 0 || net.nodes.size() < 2) {
        return;
    }
    const Graph graph(net);
    std::vector<std::uint32_t> by(net.nodes.size(), kNotReached);
    std::vector<std::vector<std::uint32_t>> parts;
    for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
        if (by[id] == kNotReached) {
            parts.push_back(reach_from(net, graph, id, by));
            // Breadth-first order is turned into the order of net.nodes, so that front() is the
            // part's lowest index, which first_outside below relies on.
            std::sort(parts.back().begin(), parts.back().end());
        }
    }
    if (parts.size() < 2) {
        return;
    }
    // Largest first; parts of one size in the order of their first node.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::string text =
        "the network falls into " + std::to_string(parts.size()) + " parts that no link joins: ";
    // Becomes the lowest node index outside parts[0]: for parts {1, 2, 3}, {0} and {4} it is 0.
    // There are at least two parts here and none is empty, so it is always set.
    std::uint32_t first_outside = UINT32_MAX;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            text += "; ";
            first_outside = std::min(first_outside, parts[k].front());
        }
        text += part_text(net, parts[k]);
    }
    findings.add(call_place(net.nodes[first_outside]), FindingKind::warning, text);
}

std::optional<std::uint32_t> find_node(const Network& net, const std::string& word,
                                       std::string& problem) {
    for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
        if (net.nodes[id].path == word) {
            return id;
        }
    }
    // A word that has a file identity but is no node ends here, and is not tried as a call.
    if (const std::optional<FileId> file = file_id(word)) {
        for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
            if (file_id(net.nodes[id].path) == file) {
                return id;
            }
        }
        problem = word + " is none of the nodes checked";
        return std::nullopt;
    }
    CallField call{};
    const char* end = parse_call(word.c_str(), call);
    // A call word is call characters and an optional -SSID, nothing else.
    const std::size_t rest = static_cast<std::size_t>(end - word.c_str());
    // What parse_call left over must be empty or a hyphen with at least one digit after it: "-8"
    // passes, "-" and "-8x" do not.
    const bool suffix_only_digits =
        rest == word.size() ||
        (word[rest] == '-' && rest + 1 < word.size() &&
         word.find_first_not_of("0123456789", rest + 1) == std::string::npos);
    if (rest == 0 || !suffix_only_digits) {
        problem = word + " is neither a file given nor a call";
        return std::nullopt;
    }
    const CallIndex index(net.nodes);
    const std::vector<std::uint32_t> named = index.all_named_by(call);
    if (named.empty()) {
        problem = "no node of the files given answers to " + shown_call(call);
        return std::nullopt;
    }
    if (named.size() > 1) {
        problem = shown_call(call) + " could be " + node_name(net.nodes[named[0]]) + " (" +
                  net.nodes[named[0]].path + ") or " + node_name(net.nodes[named[1]]) + " (" +
                  net.nodes[named[1]].path + ")" + (named.size() > 2 ? " and others" : "") +
                  ": name its file";
        return std::nullopt;
    }
    return named.front();
}

std::string paths_from(const Network& net, std::uint32_t start) {
    const Graph graph(net);
    std::vector<std::uint32_t> by(net.nodes.size(), kNotReached);
    reach_from(net, graph, start, by);
    std::string out;
    std::vector<std::uint32_t> path;
    for (std::uint32_t id = 0; id < net.nodes.size(); ++id) {
        if (id == start) {
            continue;
        }
        out += station_call(net.nodes[id]) + ": ";
        if (by[id] == kNotReached) {
            out += "unreachable\n";
            continue;
        }
        path.clear();
        // Follows by back from id to start, which ends because each link leads to a node reached
        // earlier. With link 0 joining nodes 0 and 1 and link 1 joining 1 and 2, the path from 0
        // to 2 is stored as 1, 0, hence the reverse walk below.
        for (std::uint32_t at = id; at != start;) {
            path.push_back(by[at]);
            const NetLink& link = net.links[by[at]];
            at = link.from == at ? link.to : link.from;
        }
        out += counted(path.size(), "hop", "hops") + ": " + station_call(net.nodes[start]);
        std::uint32_t at = start;
        for (auto hop = path.rbegin(); hop != path.rend(); ++hop) {
            const NetLink& link = net.links[*hop];
            // A link may be stored against the direction walked; then its to end is the near one,
            // and the two rows swap so that each port is printed beside its own node.
            const bool forward = link.from == at;
            const std::uint32_t far = forward ? link.to : link.from;
            const std::uint8_t near_row =
                forward ? link.from_link : static_cast<std::uint8_t>(link.to_link);
            const std::uint8_t far_row =
                forward ? static_cast<std::uint8_t>(link.to_link) : link.from_link;
            out += " " + port_text(net.nodes[at], near_row) + " - " +
                   port_text(net.nodes[far], far_row) + " " + station_call(net.nodes[far]);
            at = far;
        }
        out += "\n";
    }
    return out;
}

} // namespace rezed
