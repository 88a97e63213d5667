#include "net/link_pairing.h"

#include <functional>
#include <optional>

namespace rezed {

namespace {

// The channel of far whose user SSID the row names, when it names one.
std::optional<std::uint8_t> fixed_far_channel(const NodeLink& row, const Node& far) {
    if (row.call[kCallSsidByte] == 0) {
        return std::nullopt;
    }
    const unsigned ssid = row.call[kCallSsidByte] & 0x0F;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (far.channels[ch].user_ssid == ssid) {
            return static_cast<std::uint8_t>(ch);
        }
    }
    return std::nullopt;
}

struct Ends {
    const FacingRows& rows;

    const NodeLink& a_link(std::size_t i) const { return rows.a.links[rows.a_rows[i]]; }
    const NodeLink& b_link(std::size_t j) const { return rows.b.links[rows.b_rows[j]]; }

    // Whether row i of a and row j of b can be the two ends of one link.
    bool ports_fit(std::size_t i, std::size_t j) const {
        const NodeLink& at_a = a_link(i);
        const NodeLink& at_b = b_link(j);
        const auto a_fixed = fixed_far_channel(at_a, rows.b);
        const auto b_fixed = fixed_far_channel(at_b, rows.a);
        return (!a_fixed || *a_fixed == at_b.route) && (!b_fixed || *b_fixed == at_a.route);
    }

    bool rates_agree(std::size_t i, std::size_t j) const {
        const unsigned a_baud = rows.a.channels[a_link(i).route].baud;
        const unsigned b_baud = rows.b.channels[b_link(j).route].baud;
        return a_baud == 0 || b_baud == 0 || a_baud == b_baud;
    }
};

// Maximum bipartite matching by augmenting paths over the rows not yet
// matched (at most twenty a side); b_match[j] is the a row matched to j.
void match(std::size_t a_count, std::vector<int>& a_match, std::vector<int>& b_match,
           const std::function<bool(std::size_t, std::size_t)>& edge) {
    for (std::size_t start = 0; start < a_count; ++start) {
        if (a_match[start] >= 0) {
            continue;
        }
        std::vector<bool> seen(b_match.size(), false);
        const std::function<bool(std::size_t)> augment = [&](std::size_t i) {
            for (std::size_t j = 0; j < b_match.size(); ++j) {
                if (seen[j] || !edge(i, j)) {
                    continue;
                }
                seen[j] = true;
                if (b_match[j] < 0 || augment(static_cast<std::size_t>(b_match[j]))) {
                    a_match[i] = static_cast<int>(j);
                    b_match[j] = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        };
        augment(start);
    }
}

} // namespace

Pairing pair_rows(const FacingRows& rows) {
    const Ends ends{rows};
    std::vector<int> a_match(rows.a_rows.size(), -1);
    std::vector<int> b_match(rows.b_rows.size(), -1);
    match(a_match.size(), a_match, b_match, [&](std::size_t i, std::size_t j) {
        return ends.ports_fit(i, j) && ends.rates_agree(i, j);
    });
    // Then as many rows as fit pair up: an augmenting path may part an
    // agreeing pair so that one more pair forms, and rates then differ.
    match(a_match.size(), a_match, b_match,
          [&](std::size_t i, std::size_t j) { return ends.ports_fit(i, j); });
    Pairing pairing;
    for (std::size_t i = 0; i < a_match.size(); ++i) {
        if (a_match[i] < 0) {
            pairing.a_unpaired.push_back(rows.a_rows[i]);
            continue;
        }
        const auto j = static_cast<std::size_t>(a_match[i]);
        pairing.pairs.push_back(RowPair{rows.a_rows[i], rows.b_rows[j], ends.rates_agree(i, j)});
    }
    for (std::size_t j = 0; j < b_match.size(); ++j) {
        if (b_match[j] < 0) {
            pairing.b_unpaired.push_back(rows.b_rows[j]);
        }
    }
    return pairing;
}

} // namespace rezed
