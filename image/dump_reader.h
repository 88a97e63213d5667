// A text dump of the program memory read back, as an EPROM programmer's software or another
// tool wrote it: every record decoded, the image filled from the data records, and each fault a
// finding with its line number. A dump is sound only when its data records cover 0x0000 to 0xFFFF
// exactly once.
#pragma once

#include "image/binary_image.h"
#include "image/dump_format.h"
#include "image/image_checks.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rezed {

// More faults than this are counted, not listed: a file that is no dump at all would fill the
// screen.
inline constexpr std::size_t kMaxListedDumpFaults = 100;

// Reads text, Intel HEX or S-records as format says, into image; an address no record gives keeps
// what image held, or becomes *fill when a fill byte is given. Lines end in LF or CR LF,
// trailing blanks are passed over, blank lines skipped, a Ctrl-Z ends the text. The findings:
// each fault (failed), each gap (failed, or noted and filled with *fill when given), and when
// nothing failed one passed finding that names the records read.
std::vector<CheckFinding> read_text_dump(std::string_view text, DumpFormat format,
                                         std::optional<std::uint8_t> fill, BinaryImage& image);

} // namespace rezed
