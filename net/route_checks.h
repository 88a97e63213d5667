// The routes of the network checked across nodes: a row that reaches a
// station via another must find that station among the nodes, holding a
// link or a route onward, and the chain of via stations must not come back.
#pragma once

#include "net/findings.h"
#include "net/network_checks.h"

namespace rezed {

// Reports, at the LINKS line of each route: a via station outside the files
// (a note; an error with closed), a via station with no link or route to
// the destination (a warning) and a chain of via stations that comes back to
// where it began (a warning with the cycle; an error with closed, reported
// once, at the first node of the cycle). Marks those routes faulty on the map.
void check_routes(Network& net, const CheckOptions& options, FindingList& findings);

} // namespace rezed
