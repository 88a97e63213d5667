// The LINKS lines that build a link table row by row, found by replaying how
// LINKS matches calls and hands out rows.
#pragma once

#include "image/config_block.h"
#include "inspect/parameter_file_writer.h"

namespace rezed {

// Appends to out the LINKS lines that give the link table of block, or the
// reason why no line gives some row.
void recover_link_lines(const ConfigBlock& block, bool solo, RecoveredParameterFile& out);

} // namespace rezed
