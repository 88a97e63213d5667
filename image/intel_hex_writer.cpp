#include "image/intel_hex_writer.h"

#include "image/hex_digits.h"

#include <algorithm>

namespace rezed {

namespace {

constexpr std::uint8_t kDataRecord = 0x00;
constexpr std::uint8_t kEndOfFileRecord = 0x01;

// ':', the length, the address, the type and the data, each byte as two digits, then the
// two's complement of their sum, so that every byte of a record adds up to 0 modulo 256.
void append_record(std::string& out, std::uint16_t address, std::uint8_t type,
                   std::span<const std::uint8_t> data, const RecordLayout& layout) {
    const std::uint8_t head[] = {static_cast<std::uint8_t>(data.size()),
                                 static_cast<std::uint8_t>(address >> 8),
                                 static_cast<std::uint8_t>(address), type};
    out += ':';
    const unsigned sum = append_hex_bytes(out, head) + append_hex_bytes(out, data);
    append_hex_byte(out, static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    out += line_end(layout);
}

} // namespace

std::string intel_hex_text(std::span<const std::uint8_t> memory,
                           const RecordLayout& layout) {
    std::string out;
    const std::size_t records = (memory.size() + layout.data_bytes - 1) / layout.data_bytes;
    out.reserve((records + 1) * (11 + 2 * layout.data_bytes + 2));
    for (std::size_t at = 0; at < memory.size(); at += layout.data_bytes) {
        append_record(out, static_cast<std::uint16_t>(at), kDataRecord,
                      memory.subspan(at, std::min(layout.data_bytes, memory.size() - at)), layout);
    }
    append_record(out, 0, kEndOfFileRecord, {}, layout);
    return out;
}

} // namespace rezed
