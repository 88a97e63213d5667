// Finds the nodes a link row names through an index of the six call
// characters, never by searching every node for every row.
#pragma once

#include "net/node.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace rezed {

// Which nodes a row names: how many, the first two of them, and whether any
// of them failed to compile.
struct NamedNodes {
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool any_failed = false;
};

class CallIndex {
  public:
    explicit CallIndex(const std::vector<Node>& nodes);
    // The nodes whose six call characters are call's, in the order given.
    std::span<const std::pair<std::uint64_t, std::uint32_t>>
    same_call(ConstCallFieldRef call) const;
    // The nodes a row with this call names: with an SSID, those whose range
    // holds it; without, those whose range holds 0, or else all with those
    // characters.
    NamedNodes named_by(ConstCallFieldRef call) const;
    // Every node named_by counts, in the order given.
    std::vector<std::uint32_t> all_named_by(ConstCallFieldRef call) const;

  private:
    // Calls each(id) for every node a row with this call names (the rule of named_by).
    template <typename Each> void for_each_named(ConstCallFieldRef call, Each each) const;

    const std::vector<Node>& nodes_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys_; // sorted
};

} // namespace rezed
