// How the text dumps of the program memory are cut into records and lines: the same for
// Intel HEX and S-records.
#pragma once

#include <cstddef>

namespace rezed {

// The data bytes a record carries by default, and the other count an operator may choose.
inline constexpr std::size_t kDefaultRecordBytes = 32;
inline constexpr std::size_t kShortRecordBytes = 16;

struct RecordLayout {
    std::size_t data_bytes = kDefaultRecordBytes; // 16 or 32: both divide 65,536
    bool crlf = false;                             // lines end in CR LF instead of LF
};

// The line end of layout.
inline const char* line_end(const RecordLayout& layout) {
    return layout.crlf ? "\r\n" : "\n";
}

} // namespace rezed
