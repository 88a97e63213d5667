// The LINKS lines that build a link table row by row, found by replaying how
// LINKS matches calls and hands out rows.
#pragma once

#include "image/config_block.h"
#include "inspect/parameter_file_writer.h"

namespace rezed {

// Appends to out the LINKS lines that give the link table of block, or the
// reason why no line gives some row; node_call is the node's call where the
// lines stand, which LINKS refuses as a neighbour without SSID.
void recover_link_lines(const ConfigBlock& block, bool solo, ConstCallFieldRef node_call,
                        RecoveredParameterFile& out);

// Whether a row of block's link table holds the node's own call without SSID,
// which only LINKS lines before the MYCALL line can have entered.
bool links_hold_own_call(const ConfigBlock& block);

} // namespace rezed
