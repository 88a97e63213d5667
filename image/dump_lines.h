// One line of a text dump decoded on its own: a data record with its absolute address, the end,
// a record count, a record that carries nothing for the image, or a fault that says what the
// line should have been and what it is.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rezed {

enum class RecordKind { data, end, count, ignored, fault };

// The most bytes one line can carry: an Intel HEX record's length byte, address, type, 255 data
// bytes and checksum.
inline constexpr std::size_t kMaxRecordBytes = 260;

struct DecodedLine {
    RecordKind kind = RecordKind::ignored;
    std::uint64_t address = 0; // data: the first byte's address; count: the count
    std::span<const std::uint8_t> data; // data only: the record's bytes, in the decoder's buffer
    std::string expected;               // fault only
    std::string found;                  // fault only
    // fault only: the line is of a data record's type, which a record count counts all the same
    bool counted = false;
};

// The hex digit pairs of digits as bytes, into buffer; a fault when a character is no hex digit
// or a digit has no partner. column is where digits starts on its line, counted from 1.
DecodedLine decode_hex_pairs(std::string_view digits, std::size_t column,
                             std::array<std::uint8_t, kMaxRecordBytes>& buffer, std::size_t& size);

// Decodes Intel HEX lines one after the other; extended address records set the base of the
// data records after them.
class IntelHexLines {
public:
    // line without its line end.
    DecodedLine decode(std::string_view line);

private:
    std::array<std::uint8_t, kMaxRecordBytes> buffer_{};
    std::uint64_t base_ = 0;
};

// Decodes S-record lines; S0 headers and S7 to S9 start addresses carry nothing for the image.
class SRecordLines {
public:
    // line without its line end.
    DecodedLine decode(std::string_view line);

private:
    DecodedLine decode_record(std::string_view line);

    std::array<std::uint8_t, kMaxRecordBytes> buffer_{};
};

// A fault with what the line should be and what it is.
DecodedLine line_fault(std::string expected, std::string found);

} // namespace rezed
