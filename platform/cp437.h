#pragma once

#include <array>

namespace rezed {

// Unicode code points of the code page 437 characters 0x80 to 0xFF, indexed by byte - 0x80: the
// characters of the banner's frame as the operator's console drew them.
extern const std::array<char16_t, 128> cp437_upper_half;

} // namespace rezed
