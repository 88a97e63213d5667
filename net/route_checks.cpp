#include "net/route_checks.h"

#include "image/call_words.h"
#include "net/call_index.h"

#include <algorithm>
#include <vector>

namespace rezed {

namespace {

// Where a route leaves its node: the row of the via station in the same table.
const NodeLink* via_row(const Node& node, const NodeLink& route) {
    const std::uint8_t row = static_cast<std::uint8_t>(route.route & ~kRouteViaRow);
    for (std::size_t i = 0; i < node.link_count; ++i) {
        if (node.links[i].row == row) {
            return &node.links[i];
        }
    }
    return nullptr; // only a damaged image points at a free row
}

class RouteChecker {
  public:
    RouteChecker(Network& net, const CheckOptions& options, FindingList& findings)
        : net_(net), options_(options), findings_(findings), index_(net.nodes) {}

    void run() {
        for (std::uint32_t id = 0; id < net_.nodes.size(); ++id) {
            const Node& node = net_.nodes[id];
            if (!node.compiled) {
                continue;
            }
            for (std::uint8_t i = 0; i < node.link_count; ++i) {
                if (node.links[i].is_via()) {
                    check_route(id, i);
                }
            }
        }
        mark_faulty();
    }

  private:
    // The one node a call names, or nullopt when it names none, several or one that failed.
    std::optional<std::uint32_t> only_node(ConstCallFieldRef call) const {
        const NamedNodes named = index_.named_by(call);
        if (named.count != 1 || named.any_failed) {
            return std::nullopt;
        }
        return named.first;
    }

    // Whether a row of another node leads to the destination of a route: it
    // names the same node, or, for a destination outside the files, the same station.
    bool leads_to(const NodeLink& row, ConstCallFieldRef destination,
                  std::optional<std::uint32_t> destination_node) const {
        if (!call_differs(row.call, destination)) {
            return true;
        }
        return destination_node && only_node(row.call) == destination_node;
    }

    // How a node sends on towards the destination: by a port row, by a route, or not at all.
    enum class Onward { link, route, none };

    Onward onward(const Node& node, ConstCallFieldRef destination,
                  std::optional<std::uint32_t> destination_node, const NodeLink*& route) const {
        route = nullptr;
        for (std::size_t i = 0; i < node.link_count; ++i) {
            const NodeLink& row = node.links[i];
            if (!leads_to(row, destination, destination_node)) {
                continue;
            }
            if (!row.is_via()) {
                return Onward::link;
            }
            if (route == nullptr) {
                route = &row;
            }
        }
        return route != nullptr ? Onward::route : Onward::none;
    }

    void check_route(std::uint32_t id, std::uint8_t i) {
        const Node& node = net_.nodes[id];
        const NodeLink& route = node.links[i];
        const NodeLink* via = via_row(node, route);
        if (via == nullptr) {
            return;
        }
        const std::string reaches = station_call(node) + " reaches " + shown_call(route.call) +
                                    " via " + shown_call(via->call);
        const Place place = link_place(node, route);
        const NamedNodes named = index_.named_by(via->call);
        if (named.count == 0) {
            findings_.add(place, options_.closed ? FindingKind::error : FindingKind::note,
                          reaches + ", which names no node of the files given");
            return;
        }
        if (named.count > 1 || named.any_failed || named.first == id) {
            return; // the row of the via station has its own finding, or waits for its file
        }
        const std::optional<std::uint32_t> destination = only_node(route.call);
        std::vector<std::uint32_t> chain = {id};
        // The route row each node of the chain sends the traffic on by, for the map.
        std::vector<std::pair<std::uint32_t, std::uint8_t>> routes = {{id, i}};
        for (std::uint32_t at = named.first;;) {
            if (destination == at) {
                return;
            }
            const NodeLink* next = nullptr;
            const Onward way = onward(net_.nodes[at], route.call, destination, next);
            if (way == Onward::link) {
                return;
            }
            if (way == Onward::none) {
                // Further along, the route that breaks is reported at its own line.
                if (chain.size() == 1) {
                    findings_.add(place, FindingKind::warning,
                                  reaches + ", but " + call_text(net_.nodes[at]) + " (" +
                                      net_.nodes[at].path + ") has no link or route to " +
                                      shown_call(route.call));
                    faulty_.emplace_back(id, i);
                }
                return;
            }
            chain.push_back(at);
            routes.emplace_back(at, static_cast<std::uint8_t>(next - net_.nodes[at].links.data()));
            const NodeLink* next_via = via_row(net_.nodes[at], *next);
            const std::optional<std::uint32_t> next_node =
                next_via != nullptr ? only_node(next_via->call) : std::nullopt;
            if (!next_node) {
                return;
            }
            if (*next_node == id) {
                report_loop(place, reaches, chain, routes);
                return;
            }
            if (std::find(chain.begin(), chain.end(), *next_node) != chain.end()) {
                return; // a loop further along, reported by its own first node
            }
            at = *next_node;
        }
    }

    // A loop is reported once, at the node of the cycle that comes first in the files; on the
    // map every route of the cycle is faulty.
    void report_loop(const Place& place, const std::string& reaches,
                     const std::vector<std::uint32_t>& chain,
                     const std::vector<std::pair<std::uint32_t, std::uint8_t>>& routes) {
        if (*std::min_element(chain.begin(), chain.end()) != chain.front()) {
            return;
        }
        std::string cycle;
        for (const std::uint32_t id : chain) {
            cycle += station_call(net_.nodes[id]) + " > ";
        }
        cycle += station_call(net_.nodes[chain.front()]);
        findings_.add(place, options_.closed ? FindingKind::error : FindingKind::warning,
                      reaches + ", but the route comes back: " + cycle);
        faulty_.insert(faulty_.end(), routes.begin(), routes.end());
    }

    void mark_faulty() {
        std::sort(faulty_.begin(), faulty_.end());
        for (NetLink& link : net_.links) {
            if (link.style == LinkStyle::route &&
                std::binary_search(faulty_.begin(), faulty_.end(),
                                   std::make_pair(link.from, link.from_link))) {
                link.faulty = true;
            }
        }
    }

    Network& net_;
    const CheckOptions& options_;
    FindingList& findings_;
    CallIndex index_;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> faulty_; // node, index into its links
};

} // namespace

void check_routes(Network& net, const CheckOptions& options, FindingList& findings) {
    RouteChecker(net, options, findings).run();
}

} // namespace rezed
