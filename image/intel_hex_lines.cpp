#include "image/dump_lines.h"

#include "platform/byte_order.h"
#include "platform/text_format.h"

namespace rezed {

namespace {

enum IntelRecordType : std::uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02, // base = value x 16
    kStartSegmentAddress = 0x03,    // where an x86 starts: nothing for the image
    kExtendedLinearAddress = 0x04,  // base = value x 65,536
    kStartLinearAddress = 0x05,     // likewise
};

// Length, address high, address low, type before the data; the checksum after it.
constexpr std::size_t kHeadBytes = 4;
constexpr std::size_t kFrameBytes = kHeadBytes + 1;

// The data length each type other than data must have.
int required_length(std::uint8_t type) {
    switch (type) {
    case kEndOfFile:
        return 0;
    case kExtendedSegmentAddress:
    case kExtendedLinearAddress:
        return 2;
    case kStartSegmentAddress:
    case kStartLinearAddress:
        return 4;
    default:
        return -1;
    }
}

} // namespace

DecodedLine IntelHexLines::decode(std::string_view line) {
    if (line.empty() || line[0] != ':') {
        return line_fault("an Intel HEX record starting with ':'", "another line");
    }
    std::size_t size = 0;
    DecodedLine pairs = decode_hex_pairs(line.substr(1), 2, buffer_, size);
    if (pairs.kind == RecordKind::fault) {
        return pairs;
    }
    if (size < kFrameBytes) {
        return line_fault(format_text("at least %zu bytes in a record", kFrameBytes),
                          format_text("%zu", size));
    }
    if (size != kFrameBytes + buffer_[0]) {
        return line_fault(format_text("%u data bytes, as the length says", buffer_[0]),
                          format_text("%zu", size - kFrameBytes));
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        sum += buffer_[i];
    }
    const auto checksum = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    if (checksum != buffer_[size - 1]) {
        return line_fault(format_text("record checksum 0x%02X", checksum),
                          format_text("0x%02X", buffer_[size - 1]));
    }
    const std::uint8_t length = buffer_[0];
    const std::uint8_t type = buffer_[3];
    const std::uint8_t* data = buffer_.data() + kHeadBytes;
    if (type == kData) {
        DecodedLine record;
        record.kind = RecordKind::data;
        record.address = base_ + load_be16(buffer_.data() + 1);
        record.data = std::span<const std::uint8_t>(data, length);
        return record;
    }
    const int required = required_length(type);
    if (required < 0) {
        return line_fault("record type 00 to 05", format_text("type %02X", type));
    }
    if (length != required) {
        return line_fault(format_text("%d data bytes in a type %02X record", required, type),
                          format_text("%u", length));
    }
    DecodedLine record;
    if (type == kEndOfFile) {
        record.kind = RecordKind::end;
    } else if (type == kExtendedSegmentAddress) {
        base_ = std::uint64_t{load_be16(data)} << 4;
    } else if (type == kExtendedLinearAddress) {
        base_ = std::uint64_t{load_be16(data)} << 16;
    }
    return record;
}

} // namespace rezed
