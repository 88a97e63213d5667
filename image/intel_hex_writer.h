// The program memory as Intel HEX, as EPROM programmers take it: data records for every address
// from 0x0000 to 0xFFFF in order, then the end-of-file record. Sixteen address bits reach every
// byte, so no extended address record is written.
#pragma once

#include "image/record_layout.h"

#include <cstdint>
#include <span>
#include <string>

namespace rezed {

// memory (the whole image, or any part of it from address 0x0000, at most 65,536 bytes) as
// Intel HEX text, layout.data_bytes a record, upper-case hex digits.
std::string intel_hex_text(std::span<const std::uint8_t> memory,
                           const RecordLayout& layout);

} // namespace rezed
