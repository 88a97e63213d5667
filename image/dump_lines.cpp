/*
 * Turns the hex digits of one dump line into bytes and builds the fault that stands for a line
 * that cannot be decoded.
 */
#include "image/dump_lines.h"

#include "image/hex_digits.h"
#include "platform/text_format.h"

namespace rezed {

DecodedLine line_fault(std::string expected, std::string found) {
    DecodedLine line;
    line.kind = RecordKind::fault;
    line.expected = std::move(expected);
    line.found = std::move(found);
    return line;
}

DecodedLine decode_hex_pairs(std::string_view digits, std::size_t column,
                             std::array<std::uint8_t, kMaxRecordBytes>& buffer, std::size_t& size) {
    // Counts whole pairs only, so after a fault it tells how many bytes were finished.
    size = 0;
    // A digit without its partner takes a byte of its own in the buffer too.
    if ((digits.size() + 1) / 2 > buffer.size()) {
        return line_fault(format_text("at most %zu bytes a record", buffer.size()),
                          format_text("%zu", (digits.size() + 1) / 2));
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int value = hex_digit_value(digits[i]);
        if (value < 0) {
            const auto byte = static_cast<unsigned char>(digits[i]);
            std::string shown = byte >= 0x20 && byte < 0x7F ? format_text("'%c'", digits[i])
                                                            : format_text("byte 0x%02X", byte);
            return line_fault("hex digits", shown + format_text(" in column %zu", column + i));
        }
        if (i % 2 == 0) {
            // The high digit assigns, which clears what an earlier line left in the buffer; the
            // low digit is then merged in. "1F" gives 0x10, then 0x1F.
            buffer[size] = static_cast<std::uint8_t>(value << 4);
        } else {
            buffer[size++] |= static_cast<std::uint8_t>(value);
        }
    }
    // Tested after the loop, so a wrong character is reported before a missing partner.
    if (digits.size() % 2 != 0) {
        return line_fault("hex digits in pairs", format_text("%zu digits", digits.size()));
    }
    DecodedLine line;
    // The bytes go back through buffer and size; this kind only says that no fault was found.
    line.kind = RecordKind::ignored;
    return line;
}

} // namespace rezed
