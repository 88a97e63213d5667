// Pairs the rows two nodes hold for each other into links, port by port.
#pragma once

#include "net/node.h"

#include <cstdint>
#include <vector>

namespace rezed {

// The rows that two nodes hold for each other: indices into each one's links.
struct FacingRows {
    const Node& a;
    std::vector<std::uint8_t> a_rows; // a's rows naming b
    const Node& b;
    std::vector<std::uint8_t> b_rows; // b's rows naming a
};

struct RowPair {
    std::uint8_t a_row;
    std::uint8_t b_row;
    bool rates_agree; // false: the channels at the two ends run different rates
};

struct Pairing {
    std::vector<RowPair> pairs;
    std::vector<std::uint8_t> a_unpaired;
    std::vector<std::uint8_t> b_unpaired;
};

// Pairs as many rows as can be paired with the same rate at both ends, then
// as many rows as fit at all, so that rates differ only where no pairing
// lets them agree. A row whose
// SSID is a user SSID of the far node pairs only with the far row on that
// channel. A channel without a rate agrees with any: its own check reports it.
Pairing pair_rows(const FacingRows& rows);

} // namespace rezed
