// One node of the network as rezed-net checks it: what its parameter file
// compiles to, or what its image holds, cut down to what the checks between
// nodes look at, so that ten thousand nodes fit in a few megabytes.
#pragma once

#include "image/call_field.h"
#include "image/config_block.h"
#include "image/config_limits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rezed {

enum class NodeSource : std::uint8_t { parameter_file, image };

// A channel's part in a link: its rate and the user SSID that names it.
struct NodeChannel {
    std::uint16_t baud = 0;              // hundreds of baud; 0: no MODE line defined it
    std::uint8_t user_ssid = kSsidUnset; // below kNoUserSsidFrom: the channel's user SSID
    std::int64_t line = 0;               // the MODE line that defined it; 0 for none
};

// One used row of the node's link table.
struct NodeLink {
    CallField call;
    std::uint8_t route; // a port, or kRouteViaRow + the row of the via station
    std::uint8_t row;
    std::int64_t line; // the LINKS line that last wrote the row; 0 for an image

    // Whether the row is a route via the station of another row (of any row number).
    bool is_via() const { return (route & kRouteViaRow) != 0; }
};

struct Node {
    std::string path;
    std::size_t input = 0; // place among the files given, for the order of findings
    NodeSource source = NodeSource::parameter_file;
    bool compiled = false; // false: a parameter file with errors; its checks are skipped
    bool solo = false;
    CallField call{};
    std::uint8_t ssid_low = 0;
    std::uint8_t ssid_high = 0;
    std::int64_t mycall_line = 0;
    std::array<NodeChannel, kChannelCount> channels{};
    std::uint8_t link_count = 0;
    std::array<NodeLink, kLinkRowCount> links{};
    // The whole block, to tell whether an image holds what a parameter file compiles to.
    std::array<std::uint8_t, kConfigBlockSize> block{};

    bool holds_ssid(unsigned ssid) const { return ssid >= ssid_low && ssid <= ssid_high; }
};

// Fills node's call, SSID range, channels, links and block from block; lines stay 0.
void take_block(Node& node, ConfigBlock block, bool solo);

// The node's call without SSID, as the operator writes it: "QX1ABC".
std::string call_text(const Node& node);
// The call a neighbour's link row names the node by: "QX1ABC", or "QX1ABC-8"
// for a node whose SSIDs start above 0.
std::string station_call(const Node& node);
// The call with its SSID range: "QX1ABC 0-7".
std::string node_name(const Node& node);

} // namespace rezed
