// The configuration block that every run starts from, written out by hand, for
// the tests that compare a block or a written image byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

// The sum of bytes[begin, end), as the node's checksum adds them.
std::uint16_t sum_of(const std::string& bytes, std::size_t begin, std::size_t end);

// 65,536 bytes: both carried card programs complemented, 0xFF fill, the mode table, then
// supplied with block over its start and its checksum.
std::string expected_binary(const std::array<std::uint8_t, 32768>& supplied,
                            const BlockBytes& block, const std::array<std::uint8_t, 16>& table);

} // namespace rezed::test
