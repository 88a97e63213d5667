// The text report of a compiled configuration: the list file of a run, and
// the report that reading an image back prints.
#pragma once

#include "image/config_block.h"
#include "image/master_images.h"
#include "image/program_version.h"

#include <string>
#include <string_view>

namespace rezed {

// What the report shows: one configuration block and the mode table beside it.
struct ListSource {
    ConfigBlock block;
    const ChannelModeTable& channel_mode_table;
    bool solo; // the block is the solomaster's: "Solo " speed line, no channel 0
};

// Renders the whole report with LF line ends: the title, then header_lines as
// given (the date and parameter-file lines of a run, ending with the blank
// line), then every field of the block.
std::string render_list_report(const ListSource& source, std::string_view header_lines);

} // namespace rezed
