#include "image/image_encoding.h"

#include "image/intel_hex_writer.h"
#include "image/s_record_writer.h"

#include <memory>

namespace rezed {

const EncodingRow& encoding_row(ImageEncoding encoding) {
    for (const EncodingRow& row : kImageEncodings) {
        if (row.encoding == encoding) {
            return row;
        }
    }
    return kImageEncodings[0];
}

const EncodingRow* encoding_named(std::string_view name) {
    for (const EncodingRow& row : kImageEncodings) {
        if (name == row.option) {
            return &row;
        }
    }
    return nullptr;
}

bool put_encoded_image(const MasterImage& master, const ChannelModeTable& channel_mode_table,
                       ImageEncoding encoding, const RecordLayout& layout, std::string_view header,
                       const PutBinaryPiece& put) {
    if (encoding == ImageEncoding::binary) {
        return put_binary_image(master, channel_mode_table, put);
    }
    // A text dump is two to three times the image: the whole image is laid out once and
    // encoded at a stroke.
    const auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, channel_mode_table, *image);
    const std::string text = encoding == ImageEncoding::intel_hex
                                 ? intel_hex_text(*image, layout)
                                 : s_record_text(*image, header, layout);
    return put(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace rezed
