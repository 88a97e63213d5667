// The network as a Graphviz graph: a vertex per node, an edge per link.
#pragma once

#include "net/network_checks.h"

#include <string>

namespace rezed {

// The graph in the dot language: each vertex shows the node's call, its
// SSIDs and whether it runs the solomaster; each edge the port and rate at
// each end. One-sided links are dashed, faulty ones red, routes via another
// station dotted; calls that name no node of the files get a vertex of their own.
std::string network_dot(const Network& net);

} // namespace rezed
