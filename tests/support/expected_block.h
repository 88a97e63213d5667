// The configuration block that every run starts from, written out by hand, for
// the tests that compare a block or a written image byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rezed::test {

using BlockBytes = std::array<std::uint8_t, 300>;

// The first 300 bytes of supplied with the defaults written over them: mycall (seven bytes,
// SSID byte included) from call, compress as given; every byte the defaults do not name
// keeps the supplied image's contents.
BlockBytes default_block(std::span<const std::uint8_t> supplied, std::uint8_t compress,
                         std::string_view call);

// Writes bytes into block from offset on.
void put(BlockBytes& block, std::size_t offset, std::string_view bytes);

} // namespace rezed::test
