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

class Checker {
  public:
    Checker(Network& net, const CheckOptions& options, FindingList& findings)
        : net_(net), options_(options), findings_(findings), index_(net.nodes),
          named_(net.nodes.size(), false) {}

    void run() {
        net_.colliding.assign(net_.nodes.size(), false);
        for (std::uint32_t id = 0; id < net_.nodes.size(); ++id) {
            if (!net_.nodes[id].compiled) {
                ++net_.skipped;
                continue;
            }
            check_collisions(id);
            check_rows(id);
        }
        check_pairs();
        for (std::uint32_t id = 0; id < net_.nodes.size(); ++id) {
            const Node& node = net_.nodes[id];
            if (node.compiled && node.link_count == 0 && !named_[id]) {
                findings_.add(call_place(node), FindingKind::note,
                              node_name(node) + " has no link to or from any node");
            }
        }
    }

  private:
    // Two nodes that answer to the same call and SSID: reported at the later one.
    void check_collisions(std::uint32_t id) {
        const Node& node = net_.nodes[id];
        for (const auto& [key, other_id] : index_.same_call(node.call)) {
            const Node& other = net_.nodes[other_id];
            if (other_id >= id || !other.compiled || node.ssid_high < other.ssid_low ||
                other.ssid_high < node.ssid_low) {
                continue;
            }
            const unsigned low = std::max(node.ssid_low, other.ssid_low);
            const unsigned high = std::min(node.ssid_high, other.ssid_high);
            const std::string shared =
                low == high ? "the SSID " + std::to_string(low)
                            : "the SSIDs " + std::to_string(low) + "-" + std::to_string(high);
            findings_.add(call_place(node), FindingKind::error,
                          node_name(node) + " and " + named_with_path(other) +
                              " both answer to " + shared);
            net_.colliding[id] = true;
            net_.colliding[other_id] = true;
        }
    }

    void check_rows(std::uint32_t id) {
        const Node& node = net_.nodes[id];
        for (std::uint8_t i = 0; i < node.link_count; ++i) {
            const NodeLink& link = node.links[i];
            const NamedNodes named = index_.named_by(link.call);
            if (link.is_via()) {
                // A route is checked through the link it runs over, and across nodes by
                // the route checks; here it only becomes an edge of the map.
                if (named.count == 1 && !named.any_failed && named.first != id) {
                    rows_.push_back(RowRef{id, i, named.first, true});
                } else if (named.count == 0) {
                    add_outside_link(id, i, LinkStyle::route);
                }
                continue;
            }
            if (link.route >= kChannelCount) {
                // Only a damaged image holds such a row; rezed-inspect tells more.
                findings_.add(link_place(node, link), FindingKind::error,
                              "link to " + shown_call(link.call) + " with the route " +
                                  std::to_string(link.route) +
                                  ", neither a port nor a row of the table");
                continue;
            }
            if (node.channels[link.route].baud == 0) {
                findings_.add(link_place(node, link), FindingKind::warning,
                              port_row_text(link) + ", where this node defines no channel");
            }
            check_port_row(id, i, named);
        }
    }

    void check_port_row(std::uint32_t id, std::uint8_t i, const NamedNodes& named) {
        const Node& node = net_.nodes[id];
        const NodeLink& link = node.links[i];
        const Place place = link_place(node, link);
        if (named.count == 0) {
            findings_.add(place, options_.closed ? FindingKind::error : FindingKind::note,
                          port_row_text(link) + " names no node of the files given");
            add_outside_link(id, i, LinkStyle::outside);
        } else if (named.any_failed) {
            // The far end's checks wait until its file compiles.
        } else if (named.count > 1) {
            findings_.add(place, FindingKind::warning,
                          port_row_text(link) + " could name " +
                              named_with_path(net_.nodes[named.first]) + " or " +
                              named_with_path(net_.nodes[named.second]) +
                              (named.count > 2 ? " and others" : ""));
            for (const std::uint32_t candidate : index_.all_named_by(link.call)) {
                net_.links.push_back(NetLink{id, i, candidate, -1, LinkStyle::ambiguous,
                                             lacks_channel(id, i)});
            }
        } else if (named.first == id) {
            findings_.add(place, FindingKind::note, port_row_text(link) + " names this node itself");
        } else {
            rows_.push_back(RowRef{id, i, named.first, false});
            named_[named.first] = true;
        }
    }

    void add_outside_link(std::uint32_t id, std::uint8_t i, LinkStyle style) {
        const std::string call = shown_call(net_.nodes[id].links[i].call);
        const auto [at, added] = outside_ids_.emplace(call, net_.outside_calls.size());
        if (added) {
            net_.outside_calls.push_back(call);
        }
        const bool faulty = style == LinkStyle::outside && lacks_channel(id, i);
        net_.links.push_back(
            NetLink{id, i, static_cast<std::uint32_t>(at->second), -1, style, faulty, true});
    }

    bool lacks_channel(std::uint32_t id, std::uint8_t i) const {
        const Node& node = net_.nodes[id];
        return node.channels[node.links[i].route].baud == 0;
    }

    // Every pair of nodes with rows for each other, one pair at a time.
    void check_pairs() {
        std::sort(rows_.begin(), rows_.end(), [](const RowRef& x, const RowRef& y) {
            return std::make_tuple(x.pair(), x.from, x.link) <
                   std::make_tuple(y.pair(), y.from, y.link);
        });
        for (std::size_t begin = 0; begin < rows_.size();) {
            std::size_t end = begin;
            while (end < rows_.size() && rows_[end].pair() == rows_[begin].pair()) {
                ++end;
            }
            check_pair(begin, end);
            begin = end;
        }
    }

    void check_pair(std::size_t begin, std::size_t end) {
        const auto [a, b] = rows_[begin].pair();
        FacingRows facing{net_.nodes[a], {}, net_.nodes[b], {}};
        bool a_routes_to_b = false;
        bool b_routes_to_a = false;
        for (std::size_t k = begin; k < end; ++k) {
            const RowRef& row = rows_[k];
            if (row.via) {
                (row.from == a ? a_routes_to_b : b_routes_to_a) = true;
                net_.links.push_back(NetLink{row.from, row.link, row.to, -1, LinkStyle::route});
            } else {
                (row.from == a ? facing.a_rows : facing.b_rows).push_back(row.link);
            }
        }
        if (facing.a_rows.empty() || facing.b_rows.empty()) {
            const bool from_a = facing.b_rows.empty();
            report_one_sided(from_a ? a : b, from_a ? facing.a_rows : facing.b_rows,
                             from_a ? b : a, from_a ? b_routes_to_a : a_routes_to_b);
            return;
        }
        const Pairing pairing = pair_rows(facing);
        for (const RowPair& pair : pairing.pairs) {
            add_pair(a, b, pair);
        }
        report_unpaired(a, pairing.a_unpaired, b);
        report_unpaired(b, pairing.b_unpaired, a);
    }

    void add_pair(std::uint32_t a, std::uint32_t b, const RowPair& pair) {
        const Node& node_a = net_.nodes[a];
        const Node& node_b = net_.nodes[b];
        const NodeLink& at_a = node_a.links[pair.a_row];
        const NodeLink& at_b = node_b.links[pair.b_row];
        if (!pair.rates_agree) {
            findings_.add(channel_place(node_a, at_a.route), FindingKind::error,
                          "port " + std::to_string(at_a.route) + " runs " +
                              baud_text(node_a.channels[at_a.route].baud) +
                              ", but the far end of the link to " + shown_call(at_a.call) +
                              " runs " + baud_text(node_b.channels[at_b.route].baud) +
                              " on port " + std::to_string(at_b.route) + " (" +
                              place_reference(channel_place(node_b, at_b.route)) + ")");
        }
        net_.links.push_back(NetLink{a, pair.a_row, b, pair.b_row, LinkStyle::paired,
                                     !pair.rates_agree || lacks_channel(a, pair.a_row) ||
                                         lacks_channel(b, pair.b_row)});
    }

    void report_one_sided(std::uint32_t from, const std::vector<std::uint8_t>& rows,
                          std::uint32_t to, bool far_routes_back) {
        const Node& node = net_.nodes[from];
        const Node& far = net_.nodes[to];
        for (const std::uint8_t i : rows) {
            const NodeLink& link = node.links[i];
            if (far_routes_back) {
                findings_.add(link_place(node, link), FindingKind::note,
                              port_row_text(link) + ": " + with_path(far) + " reaches " +
                                  call_text(node) + " only via another station");
            } else {
                findings_.add(link_place(node, link), FindingKind::warning,
                              port_row_text(link) + " is one-sided: " + with_path(far) +
                                  " lists no link to " + call_text(node));
            }
            net_.links.push_back(
                NetLink{from, i, to, -1, LinkStyle::one_sided, lacks_channel(from, i)});
        }
    }

    void report_unpaired(std::uint32_t from, const std::vector<std::uint8_t>& rows,
                         std::uint32_t to) {
        const Node& node = net_.nodes[from];
        for (const std::uint8_t i : rows) {
            const NodeLink& link = node.links[i];
            findings_.add(link_place(node, link), FindingKind::warning,
                          port_row_text(link) + " has no far end: the links of " +
                              with_path(net_.nodes[to]) + " to " + call_text(node) +
                              " pair with other rows");
            net_.links.push_back(
                NetLink{from, i, to, -1, LinkStyle::one_sided, lacks_channel(from, i)});
        }
    }

    Network& net_;
    const CheckOptions& options_;
    FindingList& findings_;
    CallIndex index_;
    std::vector<bool> named_; // some other node's port row names it
    std::vector<RowRef> rows_;
    std::map<std::string, std::size_t> outside_ids_;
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

void check_links(Network& net, const CheckOptions& options, FindingList& findings) {
    Checker(net, options, findings).run();
}

// The checks across nodes, in the order they run: the later ones build on
// the links that the first one pairs.
using NetworkCheck = void (*)(Network&, const CheckOptions&, FindingList&);
constexpr NetworkCheck kNetworkChecks[] = {check_links, check_routes, check_islands};

} // namespace

std::size_t Network::link_count() const {
    return static_cast<std::size_t>(std::count_if(
        links.begin(), links.end(), [](const NetLink& l) {
            return l.style != LinkStyle::route && l.style != LinkStyle::ambiguous;
        }));
}

Network check_network(std::vector<Node> nodes, const CheckOptions& options,
                      FindingList& findings) {
    Network net;
    net.nodes = std::move(nodes);
    merge_images(net.nodes, findings);
    for (const NetworkCheck check : kNetworkChecks) {
        check(net, options, findings);
    }
    return net;
}

} // namespace rezed
