// Where each line that the compiler counts lies in the document: the compiler drops every
// carriage return, stops at a Ctrl-Z and cuts a line of more than 297 characters into pieces
// that it counts as lines of their own, while an editor counts the lines of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rezed::lsp {

// One line as the compiler counts it: a physical line (from 0) and its bytes [begin, end) in
// that line, without the line feed.
struct CompiledLine {
    std::size_t physical;
    std::size_t begin;
    std::size_t end;
};

// The compiler's lines of text: element k is its line k + 1.
std::vector<CompiledLine> compiled_lines(std::string_view text);

// The place of the compiler's line number (from 1) in lines: the line after the last one
// (where the checks after the last line report) is the empty end of the last physical line.
CompiledLine place_of_line(const std::vector<CompiledLine>& lines, std::int64_t number,
                           std::size_t physical_line_count);

} // namespace rezed::lsp
