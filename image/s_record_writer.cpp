#include "image/s_record_writer.h"

#include "image/hex_digits.h"

#include <algorithm>

namespace rezed {

namespace {

// The count byte counts the address, the data and the checksum.
constexpr std::size_t kAddressBytes = 2;
constexpr std::size_t kChecksumBytes = 1;

// 'S', the type, the count, the 16-bit address and the data, then the ones' complement of the
// low byte of the sum of count, address and data.
void append_record(std::string& out, char type, std::uint16_t address,
                   std::span<const std::uint8_t> data, const RecordLayout& layout) {
    const std::uint8_t head[] = {
        static_cast<std::uint8_t>(kAddressBytes + data.size() + kChecksumBytes),
        static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    out += 'S';
    out += type;
    const unsigned sum = append_hex_bytes(out, head) + append_hex_bytes(out, data);
    append_hex_byte(out, static_cast<std::uint8_t>(~sum));
    out += line_end(layout);
}

} // namespace

std::string s_record_text(std::span<const std::uint8_t> memory,
                          std::string_view header, const RecordLayout& layout) {
    // The count byte holds at most 255: a header beyond what fits is cut.
    constexpr std::size_t kMaxHeader = 0xFF - kAddressBytes - kChecksumBytes;
    header = header.substr(0, std::min(header.size(), kMaxHeader));
    std::string out;
    const std::size_t records = (memory.size() + layout.data_bytes - 1) / layout.data_bytes;
    out.reserve((records + 3) * (10 + 2 * layout.data_bytes + 2) + 2 * header.size());
    append_record(out, '0', 0,
                  std::span(reinterpret_cast<const std::uint8_t*>(header.data()), header.size()),
                  layout);
    for (std::size_t at = 0; at < memory.size(); at += layout.data_bytes) {
        append_record(out, '1', static_cast<std::uint16_t>(at),
                      memory.subspan(at, std::min(layout.data_bytes, memory.size() - at)), layout);
    }
    append_record(out, '5', static_cast<std::uint16_t>(records), {}, layout);
    append_record(out, '9', 0, {}, layout);
    return out;
}

} // namespace rezed
