// Who reaches whom: the links paired at both ends form the network's graph;
// its parts, and the shortest paths from one node through it.
#pragma once

#include "net/findings.h"
#include "net/network_checks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rezed {

// One warning when the graph falls into parts that no link joins: each part
// by its calls, largest first, at the first node outside the largest part.
// Skipped while a node does not compile: its links are unknown.
void check_islands(Network& net, const CheckOptions& options, FindingList& findings);

// The node that word names: a file given (by the name given, or the same
// file by another name), else a call with SSID that names one node; nullopt
// with problem set when it names none or several.
std::optional<std::uint32_t> find_node(const Network& net, const std::string& word,
                                       std::string& problem);

// One line for every other node, in the order given: "CALL: N hops: A P1 - P2
// B ..." along one shortest path by links, or "CALL: unreachable".
std::string paths_from(const Network& net, std::uint32_t start);

} // namespace rezed
