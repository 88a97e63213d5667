/*
 * Copies what the checks between nodes need out of a configuration block into a Node, and builds
 * from the node's call and SSID range the names that findings show.
 */
#include "net/node.h"

#include "image/call_words.h"
#include "image/master_images.h"

#include <algorithm>

namespace rezed {

void take_block(Node& node, ConfigBlock block, bool solo) {
    node.solo = solo;
    copy_call(node.call, block.mycall());
    node.ssid_low = block.ssid_low();
    node.ssid_high = block.ssid_high();
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        NodeChannel& channel = node.channels[ch];
        channel.baud = block.channel_baud(ch);
        // The solomaster has no channel 0, whatever PARMS s left there.
        channel.user_ssid = solo && ch == 0 ? kSsidUnset : block.channel_ssid(ch);
    }
    node.link_count = 0;
    for (std::size_t row = 0; row < (solo ? kLinkRowCount : kNormalLinkRows); ++row) {
        // Free rows are skipped, so a link's index and its row can differ: with rows 0 and 2 used,
        // links[1].row is 2. Entries from link_count on are not cleared.
        const LinkEntry entry = block.link(row);
        if (!entry.is_free()) {
            NodeLink& link = node.links[node.link_count++];
            copy_call(link.call, entry.call());
            link.route = entry.route();
            link.row = static_cast<std::uint8_t>(row);
            link.line = 0;
        }
    }
    std::copy(block.bytes().begin(), block.bytes().end(), node.block.begin());
}

std::string call_text(const Node& node) {
    // The SSID byte is cleared in a copy, so that shown_call gives the bare call and node.call
    // keeps its bytes.
    CallField bare = node.call;
    bare[kCallSsidByte] = 0;
    return shown_call(bare);
}

std::string station_call(const Node& node) {
    return node.ssid_low == 0 ? call_text(node)
                              : call_text(node) + "-" + std::to_string(node.ssid_low);
}

std::string node_name(const Node& node) {
    return call_text(node) + " " + std::to_string(node.ssid_low) + "-" +
           std::to_string(node.ssid_high);
}

} // namespace rezed
