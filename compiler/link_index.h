// The calls that the current block's link table holds, so that the searches of a LINKS line
// look a call up instead of comparing it with every row: a small hash table from the six call
// characters to the rows that hold them.
#pragma once

#include "image/call_field.h"
#include "image/config_block.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rezed {

class LinkIndex {
  public:
    // The six call characters as one word (call_characters of the packed field); never 0 for a
    // call that a line gives.
    static std::uint64_t key_of(ConstCallFieldRef call);

    // Makes the index describe block's table, reading it again only when it described another.
    // Only LINKS writes the table while a file is compiled, and it enters every row it writes.
    void follow(ConfigBlock block);
    // The rows below `rows` whose call characters give key, one bit each (bit 0: row 0).
    std::uint32_t rows_with(std::uint64_t key, std::size_t rows) const;
    // The free rows below `rows`, one bit each.
    std::uint32_t free_rows(std::size_t rows) const;
    // Records that row now holds the call whose key_of is key.
    void enter(std::size_t row, std::uint64_t key);

    // Ten times as many slots as a table has rows, at least: the calls of one table often differ
    // in a single character, and with three times as many, enough of them shared a slot's
    // neighbourhood that many searches went on past their first slot. The slots still
    // fit the first-level cache easily.
    static constexpr std::size_t kSlotBits = 8;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kSlots >= 10 * kLinkRowCount);
    // The slot where the search for key begins; it goes on slot by slot, round past the last.
    static std::size_t home_slot(std::uint64_t key);

  private:
    struct Slot {
        std::uint64_t key = 0; // 0: empty
        std::uint32_t rows = 0;
    };

    void clear();
    // The slot that holds key, or the empty slot where it would go.
    std::size_t slot_of(std::uint64_t key) const;
    void add(std::size_t row, std::uint64_t key);

    const std::uint8_t* block_ = nullptr;
    std::array<Slot, kSlots> slots_{};
    std::array<std::uint64_t, kLinkRowCount> row_keys_{}; // 0: free row
    std::uint32_t used_rows_ = 0;
};

} // namespace rezed
