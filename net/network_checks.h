// The checks between the nodes of a network: calls that collide, links
// without a channel, to no node, without a way back or with rates that
// differ at the two ends, and nodes without any link.
#pragma once

#include "net/findings.h"
#include "net/node.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rezed {

struct CheckOptions {
    // The files given are the whole network: a link to no node of them is an error.
    bool closed = false;
};

enum class LinkStyle {
    paired,    // both ends list each other
    one_sided, // the far node lists no link back
    outside,   // to a call that names no node of the files given
    route,     // via another station
    ambiguous, // a row that could name several nodes: drawn to each of them
};

// One edge of the network's map: from a row of one node to another node (or
// to a call outside the files given), and whether a check found it faulty.
struct NetLink {
    std::uint32_t from;
    std::uint8_t from_link; // index into from's links
    std::uint32_t to;       // a node, or for outside links an index of outside_calls
    int to_link = -1;       // paired: index into to's links
    LinkStyle style;
    bool faulty = false;
    bool to_outside = false; // to is an index of outside_calls
};

struct Network {
    std::vector<Node> nodes; // an image of the same node as a parameter file is left out
    std::vector<NetLink> links;
    std::vector<std::string> outside_calls;
    std::vector<bool> colliding; // per node: its call and SSIDs overlap another node's
    std::size_t skipped = 0;     // nodes that did not compile

    // Links, not counting routes via other stations nor rows that could name several nodes.
    std::size_t link_count() const;
};

// Checks the nodes read from the files given, in that order, and adds what it finds.
Network check_network(std::vector<Node> nodes, const CheckOptions& options, FindingList& findings);

} // namespace rezed
