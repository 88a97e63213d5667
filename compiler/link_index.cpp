#include "compiler/link_index.h"

namespace rezed {

std::uint64_t LinkIndex::key_of(ConstCallFieldRef call) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        key |= std::uint64_t{call[i]} << (8 * i);
    }
    return key;
}

void LinkIndex::follow(ConfigBlock block) {
    if (block_ == block.bytes().data()) {
        return;
    }
    block_ = block.bytes().data();
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.link(row);
        keys_[row] = entry.is_free() ? 0 : key_of(entry.call());
    }
}

// Every row is compared, without a branch on the outcome: which row holds a call depends on the
// file, so an early exit would be guessed wrong half the time.
std::uint32_t LinkIndex::rows_with(std::uint64_t key, std::size_t rows) const {
    std::uint32_t found = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        found |= static_cast<std::uint32_t>(keys_[row] == key) << row;
    }
    return found;
}

} // namespace rezed
