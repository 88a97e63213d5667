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

std::optional<std::size_t> LinkIndex::find(std::uint64_t key, std::size_t from,
                                           std::size_t rows) const {
    for (std::size_t row = from; row < rows; ++row) {
        if (keys_[row] == key) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace rezed
