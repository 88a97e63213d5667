// A document's lines, and positions in them in the protocol's unit: UTF-16 code units of the
// text's characters, where the compiler counts bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rezed::lsp {

// Views the lines of a text (ended by a line feed, as the compiler reads them); the text must
// outlive it.
class TextLines {
  public:
    explicit TextLines(std::string_view text);

    std::size_t count() const { return starts_.size(); }
    // Line index without its line feed and without a carriage return before it; "" past the end.
    std::string_view line(std::size_t index) const;
    // Byte offset of the line's start in the text; the text's end past the last line.
    std::size_t start(std::size_t index) const;
    // UTF-16 units of the first byte_column bytes of the line (clamped to the line).
    std::uint32_t utf16_column(std::size_t index, std::size_t byte_column) const;
    // Byte column of the position utf16_column of the line, clamped to the line's end; a
    // position inside a character stands at its start.
    std::size_t byte_column(std::size_t index, std::uint32_t utf16_column) const;

  private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The bytes of the UTF-8 sequence at the start of text and its UTF-16 units: 1 to 4 bytes, 1
// or 2 units; a byte that begins no valid sequence is one unit on its own, the replacement
// character the client shows for it.
struct Utf8Step {
    std::size_t bytes;
    std::uint32_t units;
};
Utf8Step utf8_step(std::string_view text);

} // namespace rezed::lsp
