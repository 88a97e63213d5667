// The network as a Graphviz graph: a vertex per node, an edge per link, and
// the legend of the map.
#pragma once

#include "net/network_checks.h"

#include <string>
#include <vector>

namespace rezed {

// A graph in the dot language and the layout it is drawn with.
struct MapGraph {
    std::string dot;
    const char* layout;
};

// The layout for a map of this many vertices: hierarchical while it stays
// small, force-directed from then on, and the multiscale one for large maps.
const char* layout_for(std::size_t vertices);

// The graph: each vertex names the node's call, its SSIDs, its master when
// it is the solomaster and the ports its links use with their rates, one cell
// each, from which those links leave; each edge's tooltip describes the link in
// full. One-sided links are dashed, faulty ones red, routes via another
// station dotted, rows that could name several nodes orange to each of them;
// calls that name no node of the files get a dashed vertex of their own. The
// vertices are named in the operator's words (call, SSIDs, file). Where shown
// is not empty, only the nodes it marks and the calls they link to are drawn.
MapGraph network_dot(const Network& net, const std::vector<bool>& shown = {});

} // namespace rezed
