/*
 * Looks up nodes by the characters of their call. The constructor packs each call into an integer
 * and sorts these keys with the node ids; same_call finds a key's group by binary search, and both
 * named_by and all_named_by choose from it through for_each_named. The index refers to the
 * caller's node vector, which must outlive it and keep its order and calls.
 */
#include "net/call_index.h"

#include <algorithm>

namespace rezed {

namespace {

std::uint64_t call_key(ConstCallFieldRef call) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        key = key << 8 | call[i];
    }
    return key;
}

} // namespace

CallIndex::CallIndex(const std::vector<Node>& nodes) : nodes_(nodes) {
    keys_.reserve(nodes.size());
    for (std::uint32_t id = 0; id < nodes.size(); ++id) {
        // With the id second in the pair, sorting leaves nodes of the same call in their given
        // order.
        keys_.emplace_back(call_key(nodes[id].call), id);
    }
    std::sort(keys_.begin(), keys_.end());
}

std::span<const std::pair<std::uint64_t, std::uint32_t>>
CallIndex::same_call(ConstCallFieldRef call) const {
    const std::uint64_t key = call_key(call);
    // No id is below 0, so the search lands on the key's first entry, or where it would stand.
    const auto first = std::lower_bound(keys_.begin(), keys_.end(), std::make_pair(key, 0u));
    auto last = first;
    while (last != keys_.end() && last->first == key) {
        ++last;
    }
    return {first, last};
}

template <typename Each> void CallIndex::for_each_named(ConstCallFieldRef call, Each each) const {
    const auto group = same_call(call);
    // A row without SSID reaches the node on SSID 0.
    const unsigned ssid = call[kCallSsidByte] & 0x0F;
    // The fallback below tests the whole byte: 0x10 also gives SSID 0, but gets no fallback.
    bool any = false;
    for (const auto& [key, id] : group) {
        if (nodes_[id].holds_ssid(ssid)) {
            each(id);
            any = true;
        }
    }
    // Without SSID and with no node on SSID 0, every node of the call is a candidate.
    if (!any && call[kCallSsidByte] == 0) {
        for (const auto& [key, id] : group) {
            each(id);
        }
    }
}

NamedNodes CallIndex::named_by(ConstCallFieldRef call) const {
    NamedNodes named;
    for_each_named(call, [&](std::uint32_t id) {
        if (named.count == 0) {
            named.first = id;
        } else if (named.count == 1) {
            named.second = id;
        }
        ++named.count;
        named.any_failed = named.any_failed || !nodes_[id].compiled;
    });
    return named;
}

std::vector<std::uint32_t> CallIndex::all_named_by(ConstCallFieldRef call) const {
    std::vector<std::uint32_t> ids;
    for_each_named(call, [&](std::uint32_t id) { ids.push_back(id); });
    return ids;
}

} // namespace rezed
