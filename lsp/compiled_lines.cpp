/*
 * Splits a document the way the compiler reads it and maps the compiler's line numbers back to
 * physical lines. The splitter's result is the table that place_of_line indexes.
 */
#include "lsp/compiled_lines.h"

#include "platform/dos_text_reader.h"

namespace rezed::lsp {

namespace {

constexpr char kCtrlZ = 0x1A;

} // namespace

std::vector<CompiledLine> compiled_lines(std::string_view text) {
    std::vector<CompiledLine> lines;
    std::size_t physical = 0;
    std::size_t line_start = 0;
    std::size_t piece_start = 0;
    std::size_t characters = 0; // in the piece, carriage returns not counted
    std::size_t at = 0;
    for (; at < text.size() && text[at] != kCtrlZ; ++at) {
        const char c = text[at];
        if (c == '\r') {
            continue;
        }
        // The piece begins at its first counted character, so carriage returns before it stay
        // outside: two of them before AB give the bytes [2, 4).
        if (characters++ == 0) {
            piece_start = at;
        }
        if (c == '\n') {
            lines.push_back({physical, piece_start - line_start, at - line_start});
            ++physical;
            line_start = at + 1;
            characters = 0;
        } else if (characters == DosTextReader::kLineCapacity) {
            lines.push_back({physical, piece_start - line_start, at + 1 - line_start});
            characters = 0;
        }
    }
    // A last line without a line feed still counts.
    if (characters > 0) {
        lines.push_back({physical, piece_start - line_start, at - line_start});
    }
    return lines;
}

CompiledLine place_of_line(const std::vector<CompiledLine>& lines, std::int64_t number,
                           std::size_t physical_line_count) {
    if (number >= 1 && static_cast<std::uint64_t>(number) <= lines.size()) {
        return lines[static_cast<std::size_t>(number - 1)];
    }
    const std::size_t last = physical_line_count == 0 ? 0 : physical_line_count - 1;
    if (number < 1 || lines.empty()) {
        return {number < 1 ? 0 : last, 0, 0};
    }
    // Past the last line: where the file ends, or on the line after it that the editor shows.
    const std::size_t after = lines.back().physical + 1;
    return {after <= last ? after : last, 0, 0};
}

} // namespace rezed::lsp
