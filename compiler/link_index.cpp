#include "compiler/link_index.h"

namespace rezed {

namespace {

constexpr std::uint32_t bits_below(std::size_t rows) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << rows) - 1);
}

} // namespace

std::uint64_t LinkIndex::key_of(ConstCallFieldRef call) {
    return call_characters(load_call(call));
}

void LinkIndex::clear() {
    slots_ = {};
    row_keys_ = {};
    used_rows_ = 0;
}

void LinkIndex::follow(ConfigBlock block) {
    if (block_ == block.bytes().data()) {
        return;
    }
    block_ = block.bytes().data();
    clear();
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.link(row);
        if (!entry.is_free()) {
            enter(row, key_of(entry.call()));
        }
    }
}

// Multiplying by the golden ratio's fraction spreads calls that differ in one character over
// the slots; the top bits give the slot.
std::size_t LinkIndex::home_slot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
}

// A taken slot passes the search to the next one. At most kLinkRowCount keys are held, so an
// empty slot is always found.
std::size_t LinkIndex::slot_of(std::uint64_t key) const {
    std::size_t at = home_slot(key);
    while (slots_[at].key != 0 && slots_[at].key != key) {
        at = (at + 1) % kSlots;
    }
    return at;
}

std::uint32_t LinkIndex::rows_with(std::uint64_t key, std::size_t rows) const {
    return slots_[slot_of(key)].rows & bits_below(rows);
}

std::uint32_t LinkIndex::free_rows(std::size_t rows) const {
    return ~used_rows_ & bits_below(rows);
}

void LinkIndex::enter(std::size_t row, std::uint64_t key) {
    const std::uint32_t bit = std::uint32_t{1} << row;
    if ((used_rows_ & bit) != 0 && row_keys_[row] != key) {
        // LINKS updates only a row with the same call characters, so this takes a caller that
        // writes rows of its own: the slots are made anew, so that none keeps a call that no
        // row holds any more, and no more keys are held than there are rows.
        std::array<std::uint64_t, kLinkRowCount> keys = row_keys_;
        const std::uint32_t used = used_rows_;
        clear();
        for (std::size_t other = 0; other < kLinkRowCount; ++other) {
            if (other != row && (used & (std::uint32_t{1} << other)) != 0) {
                add(other, keys[other]);
            }
        }
    }
    add(row, key);
}

void LinkIndex::add(std::size_t row, std::uint64_t key) {
    Slot& slot = slots_[slot_of(key)];
    slot.key = key;
    slot.rows |= std::uint32_t{1} << row;
    row_keys_[row] = key;
    used_rows_ |= std::uint32_t{1} << row;
}

} // namespace rezed
