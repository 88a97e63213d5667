/*
 * Turns one line of S-record text into a DecodedLine, or into a fault saying what was expected and
 * what was found. The outer decode step wraps the parser and marks faulty data records so that
 * they still count. Parsing fills buffer_ with the line's bytes and checks length before checksum,
 * and a good data record hands out a view into that buffer.
 */
#include "image/dump_lines.h"

#include "platform/text_format.h"

namespace rezed {

namespace {

// The bytes of the address field of each type; 0 for S4, which no format defines.
constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

RecordKind kind_of(int type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
        return RecordKind::data;
    case 5:
    case 6:
        return RecordKind::count;
    case 7:
    case 8:
    case 9:
        return RecordKind::end;
    default:
        return RecordKind::ignored; // S0, the header
    }
}

} // namespace

DecodedLine SRecordLines::decode(std::string_view line) {
    DecodedLine record = decode_record(line);
    // A damaged data record is still one the count counts: its fault alone is reported.
    if (record.kind == RecordKind::fault && line.size() >= 2) {
        // Characters outside 0 to 9 give a type that falls to the default, so such lines are not
        // counted.
        record.counted = kind_of(line[1] - '0') == RecordKind::data;
    }
    return record;
}

DecodedLine SRecordLines::decode_record(std::string_view line) {
    if (line.size() < 2 || (line[0] != 'S' && line[0] != 's') || line[1] < '0' || line[1] > '9') {
        return line_fault("an S-record starting with S0 to S9", "another line");
    }
    const int type = line[1] - '0';
    const std::size_t address_bytes = kAddressBytes[type];
    if (address_bytes == 0) {
        return line_fault("record type S0 to S3 or S5 to S9", "S4");
    }
    std::size_t size = 0;
    DecodedLine pairs = decode_hex_pairs(line.substr(2), 3, buffer_, size);
    if (pairs.kind == RecordKind::fault) {
        return pairs;
    }
    // The count byte counts the address, the data and the checksum that follow it.
    const std::size_t minimum = 1 + address_bytes + 1;
    // Must come before the reads below: it ensures the count, address and checksum bytes were
    // filled from this line, and keeps size - 1 from wrapping.
    if (size < minimum) {
        return line_fault(format_text("at least %zu bytes in an S%d record", minimum, type),
                          format_text("%zu", size));
    }
    if (size != std::size_t{buffer_[0]} + 1) {
        return line_fault(format_text("%u bytes after the count", buffer_[0]),
                          format_text("%zu", size - 1));
    }
    // The sum covers count, address and data but not the checksum: S9030000FC sums to 0x03, whose
    // complement is 0xFC.
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        sum += buffer_[i];
    }
    const auto checksum = static_cast<std::uint8_t>(~sum);
    if (checksum != buffer_[size - 1]) {
        return line_fault(format_text("record checksum 0x%02X", checksum),
                          format_text("0x%02X", buffer_[size - 1]));
    }
    // High byte first: 0x12, 0x34 gives 0x1234. For S5 and S6 this field carries the record count.
    std::uint64_t address = 0;
    for (std::size_t i = 0; i < address_bytes; ++i) {
        address = address << 8 | buffer_[1 + i];
    }
    DecodedLine record;
    record.kind = kind_of(type);
    record.address = address;
    if (record.kind == RecordKind::data) {
        // This views buffer_, so use it before the next line is decoded. An S1 record of 20 bytes
        // leaves 20 - 4 = 16 data bytes.
        record.data = std::span<const std::uint8_t>(buffer_.data() + 1 + address_bytes,
                                                    size - minimum);
    }
    return record;
}

} // namespace rezed
