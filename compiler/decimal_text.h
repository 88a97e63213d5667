// Decimal numbers written by hand into a diagnostic's text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rezed {

// The most digits a number has: 2^64 - 1 has twenty.
inline constexpr std::size_t kMaxDecimalDigits = 20;

// Writes number in decimal at out, right-aligned in at least width columns (blanks before);
// gives the end of what it wrote.
char* write_decimal(char* out, std::uint64_t number, std::size_t width);

} // namespace rezed
