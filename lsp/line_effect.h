// What one line of a parameter file stored in the node's configuration, told as the hover of
// its command word shows it ("channel 1, 1200 baud, letter d (bit 12)"), and the row its link
// is routed via.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rezed::lsp {

// Compiles text (the parameter file at path) up to the physical line and tells what that line
// left in the block, or why it left nothing. Writes nothing.
std::string stored_by_line(std::string_view text, std::string_view path, std::size_t line);

// Compiles text as stored_by_line does and gives the physical line (from 0) that last wrote,
// above line, the row that the link written by line is routed via; nullopt when line writes
// no link routed via a row.
std::optional<std::size_t> via_row_line(std::string_view text, std::string_view path,
                                        std::size_t line);

} // namespace rezed::lsp
