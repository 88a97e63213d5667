// The forms in which rezed writes the program memory for the EPROM programmer: the raw 65,536
// bytes, or one of the text dumps programmers take, each with the extension of its derived name.
#pragma once

#include "image/binary_image.h"
#include "image/record_layout.h"

#include <string_view>

namespace rezed {

enum class ImageEncoding { binary, intel_hex, s_records };

struct EncodingRow {
    ImageEncoding encoding;
    const char* option;    // the value of --format
    const char* extension; // of a binary output named after the parameter file
    const char* title;     // in the progress text: "Writing Intel HEX file"
};

// One row per encoding, the raw image first.
inline constexpr EncodingRow kImageEncodings[] = {
    {ImageEncoding::binary, "bin", ".BIN", "binary"},
    {ImageEncoding::intel_hex, "ihex", ".HEX", "Intel HEX"},
    {ImageEncoding::s_records, "srec", ".S19", "S-record"},
};

// The row of encoding.
const EncodingRow& encoding_row(ImageEncoding encoding);

// The row whose option is name; nullptr when none is.
const EncodingRow* encoding_named(std::string_view name);

// Whether the output is text, which a terminal may show.
inline bool encoding_is_text(ImageEncoding encoding) {
    return encoding != ImageEncoding::binary;
}

// Hands the program memory to put as encoding writes it: the raw image in the pieces of
// put_binary_image, a text dump in one piece (header names the node in an S0 record). False as
// soon as put returns false.
bool put_encoded_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                       ImageEncoding encoding, const RecordLayout& layout, std::string_view header,
                       const PutBinaryPiece& put);

} // namespace rezed
