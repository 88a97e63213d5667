// The calls that the current block's link table holds, one word per row, so that the searches
// of a LINKS line compare one word a row instead of seven bytes.
#pragma once

#include "image/call_field.h"
#include "image/config_block.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace rezed {

class LinkIndex {
  public:
    // The six call characters as one word; never 0 for a call that a line gives.
    static std::uint64_t key_of(ConstCallFieldRef call);

    // Makes the index describe block's table, reading it again only when it described another.
    // Only LINKS writes the table while a file is compiled, and it enters every row it writes.
    void follow(ConfigBlock block);
    // The rows below `rows` whose call characters give key, one bit each (bit 0: row 0); key 0
    // finds the free rows.
    std::uint32_t rows_with(std::uint64_t key, std::size_t rows) const;
    // Records the call just written into row.
    void enter(std::size_t row, ConstCallFieldRef call) { keys_[row] = key_of(call); }

  private:
    const std::uint8_t* block_ = nullptr;
    std::array<std::uint64_t, kLinkRowCount> keys_{}; // 0: free row
};

} // namespace rezed
