#include "net/network_checks.h"

#include "image/call_words.h"
#include "net/call_index.h"
#include "net/link_pairing.h"
#include "net/reachability.h"
#include "net/route_checks.h"

#include <algorithm>
#include <map>

namespace rezed {

namespace {

std::string with_path(const Node& node) {
    return call_text(node) + " (" + node.path + ")";
}

std::string named_with_path(const Node& node) {
    return node_name(node) + " (" + node.path + ")";
}

std::string port_row_text(const NodeLink& link) {
    return "link to " + shown_call(link.call) + " on port " + std::to_string(link.route);
}

std::string baud_text(unsigned hundreds) {
    return std::to_string(hundreds * 100) + " baud";
}

// A row that names exactly one other node that compiled, by port or via a station.
struct RowRef {
    std::uint32_t from;
    std::uint8_t link;
    std::uint32_t to;
    bool via;

    std::pair<std::uint32_t, std::uint32_t> pair() const {
        return {std::min(from, to), std::max(from, to)};
    }
};

// What the checks of one network share: the network they add links to, the index of its calls,
// and what one check hands on to the next.
struct CheckRun {
    CheckRun(Network& network, const CheckOptions& check_options, FindingList& found)
        : net(network), options(check_options), findings(found), index(network.nodes),
          named(network.nodes.size(), false) {}

    Network& net;
    const CheckOptions& options;
    FindingList& findings;
    CallIndex index;
    std::vector<bool> named;  // some other node's port row names it
    std::vector<RowRef> rows; // rows that name another node, for their pairs
    std::map<std::string, std::size_t> outside_ids;
};

bool lacks_channel(const CheckRun& r, std::uint32_t id, std::uint8_t i) {
    const Node& node = r.net.nodes[id];
    return node.channels[node.links[i].route].baud == 0;
}

// A link or a route to a call that names no node: an edge to a vertex of the call's own.
void add_outside_link(CheckRun& r, std::uint32_t id, std::uint8_t i, LinkStyle style) {
    const std::string call = shown_call(r.net.nodes[id].links[i].call);
    const auto [at, added] = r.outside_ids.emplace(call, r.net.outside_calls.size());
    if (added) {
        r.net.outside_calls.push_back(call);
    }
    const bool faulty = style == LinkStyle::outside && lacks_channel(r, id, i);
    r.net.links.push_back(
        NetLink{id, i, static_cast<std::uint32_t>(at->second), -1, style, faulty, true});
}

void check_port_row(CheckRun& r, std::uint32_t id, std::uint8_t i, const NamedNodes& named) {
    const Node& node = r.net.nodes[id];
    const NodeLink& link = node.links[i];
    const Place place = link_place(node, link);
    if (named.count == 0) {
        r.findings.add(place, r.options.closed ? FindingKind::error : FindingKind::note,
                       port_row_text(link) + " names no node of the files given");
        add_outside_link(r, id, i, LinkStyle::outside);
    } else if (named.any_failed) {
        // The far end's checks wait until its file compiles.
    } else if (named.count > 1) {
        r.findings.add(place, FindingKind::warning,
                       port_row_text(link) + " could name " +
                           named_with_path(r.net.nodes[named.first]) + " or " +
                           named_with_path(r.net.nodes[named.second]) +
                           (named.count > 2 ? " and others" : ""));
        for (const std::uint32_t candidate : r.index.all_named_by(link.call)) {
            r.net.links.push_back(
                NetLink{id, i, candidate, -1, LinkStyle::ambiguous, lacks_channel(r, id, i)});
        }
    } else if (named.first == id) {
        r.findings.add(place, FindingKind::note, port_row_text(link) + " names this node itself");
    } else {
        r.rows.push_back(RowRef{id, i, named.first, false});
        r.named[named.first] = true;
    }
}

// The rows of one node's link table: ports without a channel, calls outside the files, and the
// rows that name another node, kept for their pairs.
void check_rows(CheckRun& r, std::uint32_t id) {
    const Node& node = r.net.nodes[id];
    for (std::uint8_t i = 0; i < node.link_count; ++i) {
        const NodeLink& link = node.links[i];
        const NamedNodes named = r.index.named_by(link.call);
        if (link.is_via()) {
            // A route is checked through the link it runs over, and across nodes by
            // check_routes; here it only becomes an edge of the map.
            if (named.count == 1 && !named.any_failed && named.first != id) {
                r.rows.push_back(RowRef{id, i, named.first, true});
            } else if (named.count == 0) {
                add_outside_link(r, id, i, LinkStyle::route);
            }
            continue;
        }
        if (link.route >= kChannelCount) {
            // Only a damaged image holds such a row; rezed-inspect tells more.
            r.findings.add(link_place(node, link), FindingKind::error,
                           "link to " + shown_call(link.call) + " with the route " +
                               std::to_string(link.route) +
                               ", neither a port nor a row of the table");
            continue;
        }
        if (node.channels[link.route].baud == 0) {
            r.findings.add(link_place(node, link), FindingKind::warning,
                           port_row_text(link) + ", where this node defines no channel");
        }
        check_port_row(r, id, i, named);
    }
}

// Two nodes that answer to the same call and SSID: reported at the later one.
void check_collisions(CheckRun& r, std::uint32_t id) {
    const Node& node = r.net.nodes[id];
    for (const auto& [key, other_id] : r.index.same_call(node.call)) {
        const Node& other = r.net.nodes[other_id];
        if (other_id >= id || !other.compiled || node.ssid_high < other.ssid_low ||
            other.ssid_high < node.ssid_low) {
            continue;
        }
        const unsigned low = std::max(node.ssid_low, other.ssid_low);
        const unsigned high = std::min(node.ssid_high, other.ssid_high);
        const std::string shared =
            low == high ? "the SSID " + std::to_string(low)
                        : "the SSIDs " + std::to_string(low) + "-" + std::to_string(high);
        r.findings.add(call_place(node), FindingKind::error,
                       node_name(node) + " and " + named_with_path(other) + " both answer to " +
                           shared);
        r.net.colliding[id] = true;
        r.net.colliding[other_id] = true;
    }
}

void add_pair(CheckRun& r, std::uint32_t a, std::uint32_t b, const RowPair& pair) {
    const Node& node_a = r.net.nodes[a];
    const Node& node_b = r.net.nodes[b];
    const NodeLink& at_a = node_a.links[pair.a_row];
    const NodeLink& at_b = node_b.links[pair.b_row];
    if (!pair.rates_agree) {
        r.findings.add(channel_place(node_a, at_a.route), FindingKind::error,
                       "port " + std::to_string(at_a.route) + " runs " +
                           baud_text(node_a.channels[at_a.route].baud) +
                           ", but the far end of the link to " + shown_call(at_a.call) + " runs " +
                           baud_text(node_b.channels[at_b.route].baud) + " on port " +
                           std::to_string(at_b.route) + " (" +
                           place_reference(channel_place(node_b, at_b.route)) + ")");
    }
    r.net.links.push_back(NetLink{a, pair.a_row, b, pair.b_row, LinkStyle::paired,
                                  !pair.rates_agree || lacks_channel(r, a, pair.a_row) ||
                                      lacks_channel(r, b, pair.b_row)});
}

void report_one_sided(CheckRun& r, std::uint32_t from, const std::vector<std::uint8_t>& rows,
                      std::uint32_t to, bool far_routes_back) {
    const Node& node = r.net.nodes[from];
    const Node& far = r.net.nodes[to];
    for (const std::uint8_t i : rows) {
        const NodeLink& link = node.links[i];
        if (far_routes_back) {
            r.findings.add(link_place(node, link), FindingKind::note,
                           port_row_text(link) + ": " + with_path(far) + " reaches " +
                               call_text(node) + " only via another station");
        } else {
            r.findings.add(link_place(node, link), FindingKind::warning,
                           port_row_text(link) + " is one-sided: " + with_path(far) +
                               " lists no link to " + call_text(node));
        }
        r.net.links.push_back(
            NetLink{from, i, to, -1, LinkStyle::one_sided, lacks_channel(r, from, i)});
    }
}

void report_unpaired(CheckRun& r, std::uint32_t from, const std::vector<std::uint8_t>& rows,
                     std::uint32_t to) {
    const Node& node = r.net.nodes[from];
    for (const std::uint8_t i : rows) {
        const NodeLink& link = node.links[i];
        r.findings.add(link_place(node, link), FindingKind::warning,
                       port_row_text(link) + " has no far end: the links of " +
                           with_path(r.net.nodes[to]) + " to " + call_text(node) +
                           " pair with other rows");
        r.net.links.push_back(
            NetLink{from, i, to, -1, LinkStyle::one_sided, lacks_channel(r, from, i)});
    }
}

void check_pair(CheckRun& r, std::size_t begin, std::size_t end) {
    const auto [a, b] = r.rows[begin].pair();
    FacingRows facing{r.net.nodes[a], {}, r.net.nodes[b], {}};
    bool a_routes_to_b = false;
    bool b_routes_to_a = false;
    for (std::size_t k = begin; k < end; ++k) {
        const RowRef& row = r.rows[k];
        if (row.via) {
            (row.from == a ? a_routes_to_b : b_routes_to_a) = true;
            r.net.links.push_back(NetLink{row.from, row.link, row.to, -1, LinkStyle::route});
        } else {
            (row.from == a ? facing.a_rows : facing.b_rows).push_back(row.link);
        }
    }
    if (facing.a_rows.empty() || facing.b_rows.empty()) {
        const bool from_a = facing.b_rows.empty();
        report_one_sided(r, from_a ? a : b, from_a ? facing.a_rows : facing.b_rows, from_a ? b : a,
                         from_a ? b_routes_to_a : a_routes_to_b);
        return;
    }
    const Pairing pairing = pair_rows(facing);
    for (const RowPair& pair : pairing.pairs) {
        add_pair(r, a, b, pair);
    }
    report_unpaired(r, a, pairing.a_unpaired, b);
    report_unpaired(r, b, pairing.b_unpaired, a);
}

// Every pair of nodes with rows for each other, one pair at a time.
void check_pairs(CheckRun& r) {
    std::sort(r.rows.begin(), r.rows.end(), [](const RowRef& x, const RowRef& y) {
        return std::make_tuple(x.pair(), x.from, x.link) <
               std::make_tuple(y.pair(), y.from, y.link);
    });
    for (std::size_t begin = 0; begin < r.rows.size();) {
        std::size_t end = begin;
        while (end < r.rows.size() && r.rows[end].pair() == r.rows[begin].pair()) {
            ++end;
        }
        check_pair(r, begin, end);
        begin = end;
    }
}

// ---- The checks, one routine a row of kNetworkChecks

// A node whose file did not compile is counted and left out of every check; its far ends wait.
void count_uncompiled(CheckRun& r) {
    for (const Node& node : r.net.nodes) {
        r.net.skipped += node.compiled ? 0 : 1;
    }
}

void check_calls(CheckRun& r) {
    r.net.colliding.assign(r.net.nodes.size(), false);
    for (std::uint32_t id = 0; id < r.net.nodes.size(); ++id) {
        if (r.net.nodes[id].compiled) {
            check_collisions(r, id);
        }
    }
}

void check_link_rows(CheckRun& r) {
    for (std::uint32_t id = 0; id < r.net.nodes.size(); ++id) {
        if (r.net.nodes[id].compiled) {
            check_rows(r, id);
        }
    }
}

void check_lonely_nodes(CheckRun& r) {
    for (std::uint32_t id = 0; id < r.net.nodes.size(); ++id) {
        const Node& node = r.net.nodes[id];
        if (node.compiled && node.link_count == 0 && !r.named[id]) {
            r.findings.add(call_place(node), FindingKind::note,
                           node_name(node) + " has no link to or from any node");
        }
    }
}

void check_routes_across_nodes(CheckRun& r) {
    check_routes(r.net, r.options, r.findings);
}

void check_parts(CheckRun& r) {
    check_islands(r.net, r.options, r.findings);
}

struct NetworkCheck {
    const char* finds; // what the check finds, for the reader of the table
    void (*run)(CheckRun& r);
};

// Run in this order: each row may use what the rows above it handed on (the pairs need the
// rows that name another node, the lonely nodes need to know which nodes are named, the routes
// mark the route edges, the parts need the links paired).
constexpr NetworkCheck kNetworkChecks[] = {
    {"nodes whose file does not compile", count_uncompiled},
    {"nodes that answer to the same call and SSIDs", check_calls},
    {"link rows without a channel, with a bad route, to no node, to several or to itself",
     check_link_rows},
    {"links without a way back, without a far end, or with other rates at the far end",
     check_pairs},
    {"nodes without any link", check_lonely_nodes},
    {"routes via a station outside the files, with no way on, or in a loop",
     check_routes_across_nodes},
    {"a network that falls into parts no link joins", check_parts},
};

// A parameter file and an image of the same call and SSID range are one
// node: the image is left out (in place, so that the nodes are never held
// twice), with a warning when its block is not what the file compiles to.
void merge_images(std::vector<Node>& nodes, FindingList& findings) {
    std::vector<bool> merged(nodes.size(), false);
    {
        const CallIndex index(nodes);
        std::vector<bool> twinned(nodes.size(), false);
        for (std::uint32_t id = 0; id < nodes.size(); ++id) {
            const Node& image = nodes[id];
            if (image.source != NodeSource::image) {
                continue;
            }
            for (const auto& [key, other_id] : index.same_call(image.call)) {
                const Node& file = nodes[other_id];
                if (file.source != NodeSource::parameter_file || !file.compiled ||
                    twinned[other_id] || file.ssid_low != image.ssid_low ||
                    file.ssid_high != image.ssid_high) {
                    continue;
                }
                const auto difference =
                    std::mismatch(image.block.begin(), image.block.end(), file.block.begin());
                if (difference.first != image.block.end()) {
                    findings.add(file_place(image.path, image.input), FindingKind::warning,
                                 "the same node as " + file.path + " (" + node_name(file) +
                                     "), but its configuration block differs from what that "
                                     "file compiles to, first at block byte " +
                                     std::to_string(difference.first - image.block.begin()));
                }
                merged[id] = twinned[other_id] = true;
                break;
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t id = 0; id < nodes.size(); ++id) {
        if (!merged[id]) {
            if (kept != id) {
                nodes[kept] = std::move(nodes[id]);
            }
            ++kept;
        }
    }
    nodes.resize(kept);
}

} // namespace

std::size_t Network::link_count() const {
    return static_cast<std::size_t>(std::count_if(links.begin(), links.end(), [](const NetLink& l) {
        return l.style != LinkStyle::route && l.style != LinkStyle::ambiguous;
    }));
}

Network check_network(std::vector<Node> nodes, const CheckOptions& options, FindingList& findings) {
    Network net;
    net.nodes = std::move(nodes);
    merge_images(net.nodes, findings);
    CheckRun run(net, options, findings);
    for (const NetworkCheck& check : kNetworkChecks) {
        check.run(run);
    }
    return net;
}

} // namespace rezed
