// The program memory as Motorola S-records, the 6809's own format: an S0 header naming the node,
// S1 data records for every address from 0x0000 to 0xFFFF in order, the S5 count of those
// records and the S9 end record with start address 0000.
#pragma once

#include "image/record_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rezed {

// memory (the whole image, or any part of it from address 0x0000, at most 65,536 bytes) as
// S-record text, header as the S0 record's data, layout.data_bytes a data record, upper-case
// hex digits.
std::string s_record_text(std::span<const std::uint8_t> memory,
                          std::string_view header, const RecordLayout& layout);

} // namespace rezed
