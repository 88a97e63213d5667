/*
 * Splits a text into lines and converts columns between bytes and UTF-16 units. The constructor
 * records the line starts, line() cuts a view from them, and both conversions walk that view from
 * its start with utf8_step. The views point into the caller's text.
 */
#include "lsp/text_positions.h"

namespace rezed::lsp {

namespace {

bool continuation(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

} // namespace

// The text must not be empty, as its first byte is read at once; the callers step only while bytes
// are left.
Utf8Step utf8_step(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto second = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (lead < 0x80) {
        return {1, 1};
    }
    // The shortest form only, and no surrogate halves: what a UTF-8 decoder accepts.
    if (lead >= 0xC2 && lead <= 0xDF && continuation(text, 1)) {
        return {2, 1};
    }
    if (lead >= 0xE0 && lead <= 0xEF && continuation(text, 1) && continuation(text, 2) &&
        !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0)) {
        return {3, 1};
    }
    // These characters lie above U+FFFF, so UTF-16 needs a surrogate pair: 4 bytes, 2 units.
    if (lead >= 0xF0 && lead <= 0xF4 && continuation(text, 1) && continuation(text, 2) &&
        continuation(text, 3) && !(lead == 0xF0 && second < 0x90) &&
        !(lead == 0xF4 && second >= 0x90)) {
        return {4, 2};
    }
    return {1, 1};
}

TextLines::TextLines(std::string_view text) : text_(text) {
    // Even an empty text has one line, and a text ending in a line feed has an empty last one.
    starts_.push_back(0);
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        starts_.push_back(at + 1);
    }
}

std::size_t TextLines::start(std::size_t index) const {
    return index < starts_.size() ? starts_[index] : text_.size();
}

std::string_view TextLines::line(std::size_t index) const {
    if (index >= starts_.size()) {
        return "";
    }
    const std::size_t begin = starts_[index];
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : text_.size();
    if (end > begin && text_[end - 1] == '\r') {
        --end;
    }
    return text_.substr(begin, end - begin);
}

std::uint32_t TextLines::utf16_column(std::size_t index, std::size_t byte_column) const {
    const std::string_view text = line(index);
    std::uint32_t units = 0;
    for (std::size_t at = 0; at < text.size() && at < byte_column;) {
        const Utf8Step step = utf8_step(text.substr(at));
        at += step.bytes;
        units += step.units;
    }
    return units;
}

std::size_t TextLines::byte_column(std::size_t index, std::uint32_t utf16_column) const {
    const std::string_view text = line(index);
    std::uint32_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Step step = utf8_step(text.substr(at));
        // With a 4-byte character first, units 0 and 1 both give byte 0, and unit 2 gives byte 4.
        if (units + step.units > utf16_column) {
            break;
        }
        units += step.units;
        at += step.bytes;
    }
    return at;
}

} // namespace rezed::lsp
