/*
 * Tells a dump's form from its size and its first non-blank characters, and turns a form into its
 * command-line name or report title and back. Size is tested first, so a file of exactly 65,536
 * bytes is raw binary even if it begins like a text record.
 */
#include "image/dump_format.h"

#include "image/binary_image.h"
#include "image/hex_digits.h"

namespace rezed {

namespace {

bool blank(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool hex_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at < bytes.size() && hex_digit_value(static_cast<char>(bytes[at])) >= 0;
}

} // namespace

DumpFormat recognise_dump(std::span<const std::uint8_t> bytes, std::uintmax_t size,
                          DumpFormat otherwise) {
    if (size == kBinaryImageSize) {
        return DumpFormat::binary;
    }
    std::size_t at = 0;
    while (at < bytes.size() && blank(bytes[at])) {
        ++at;
    }
    // Nothing but blanks, or no bytes at all: there is no character to judge by.
    if (at == bytes.size()) {
        return otherwise;
    }
    if (bytes[at] == ':' && hex_at(bytes, at + 1)) {
        return DumpFormat::intel_hex;
    }
    const bool s = bytes[at] == 'S' || bytes[at] == 's';
    // Both bounds are tested before the bytes are read, so a text that ends after "S" or "S1"
    // falls through to otherwise.
    if (s && at + 1 < bytes.size() && bytes[at + 1] >= '0' && bytes[at + 1] <= '9' &&
        hex_at(bytes, at + 2)) {
        return DumpFormat::s_records;
    }
    return otherwise;
}

std::optional<DumpFormat> dump_format_named(std::string_view name) {
    if (name == "bin") {
        return DumpFormat::binary;
    }
    if (name == "ihex") {
        return DumpFormat::intel_hex;
    }
    if (name == "srec") {
        return DumpFormat::s_records;
    }
    if (name == "par") {
        return DumpFormat::parameter_file;
    }
    return std::nullopt;
}

const char* dump_format_title(DumpFormat format) {
    switch (format) {
    case DumpFormat::binary:
        return "raw binary";
    case DumpFormat::intel_hex:
        return "Intel HEX";
    case DumpFormat::s_records:
        return "S-records";
    case DumpFormat::parameter_file:
        return "parameter file";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace rezed
