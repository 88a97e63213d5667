// Decimal numbers in parameter text, read the way the node's tools always read
// them (the C runtime's conversion): shared by the command arguments and the
// SSID suffix of a call.
#pragma once

#include <cstdint>

namespace rezed {

// The decimal number at pos, as the node's firmware took it: white space, an
// optional sign, digits, all modulo 2^32; 0 without digits.
std::int32_t read_number(const char* pos);
// The same number with its true value and sign; a number that 32 bits cannot
// hold comes back as a value beyond any range the handlers accept (its
// magnitude is held at kNumberCeiling), never wrapped into range.
std::int64_t read_exact_number(const char* pos);
inline constexpr std::int64_t kNumberCeiling = std::int64_t{1} << 40;

} // namespace rezed
