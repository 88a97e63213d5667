/*
 * Compares two binary images and describes what differs, a line of text for each difference.
 * diff_images starts one vector of lines and hands it to the comparing functions in turn, so their
 * call order is the order of the report. Settings are compared field by field and shown decoded,
 * program bytes are counted per region, and the stored checksum and the channels' card programs
 * get lines of their own. Equal parts add nothing.
 */
#include "image/image_diff.h"

#include "image/binary_image_file.h"
#include "image/call_words.h"
#include "image/config_limits.h"
#include "image/image_checksum.h"
#include "image/link_params.h"
#include "image/mode_letters.h"
#include "platform/byte_order.h"
#include "platform/text_format.h"

#include <algorithm>

namespace rezed {

namespace {

// A link row as the report's line shows it, without the padding: "QX1XYZ-2 P1 #",
// "QX2ABC via QX1XYZ-2"; "(none)" for a free row.
std::string link_text(const ConfigBlock& block, std::size_t row) {
    // A free row returns before its route and parameter are looked at.
    const LinkEntry link = block.link(row);
    if (link.is_free()) {
        return "(none)";
    }
    std::string text = link_call_text(link.call());
    // The route holds a flag and a number: with kRouteViaRow clear the number is printed after P,
    // with it set the number is another row of the same block.
    const std::size_t target = link.route() & ~kRouteViaRow;
    if ((link.route() & kRouteViaRow) == 0) {
        append_format(text, " P%zu", target);
    } else if (target < kLinkRowCount) {
        // The bound is tested before the row is read, since the number comes straight from the
        // image; a number past the table is printed as it stands.
        text += " via " + shown_call(block.link(target).call());
    } else {
        append_format(text, " via row %zu", target);
    }
    // Zero adds nothing to the text. Another code becomes its letter, or its hex value when the
    // table has no entry for it, so it still shows.
    if (link.link_param() != 0) {
        const LinkParam* param = find_link_param_by_code(link.link_param());
        text += param != nullptr ? format_text(" %c", param->character)
                                 : format_text(" 0x%02X", link.link_param());
    }
    return text;
}

// The undefined flag wins over the other bits: with it set, no letters are listed. Otherwise the
// letters come in the order of mode_letters, and "(none)" means that no bit with a letter is set.
std::string mode_text(std::uint16_t flags) {
    if ((flags & kChannelUndefined) != 0) {
        return "(not defined)";
    }
    std::string letters;
    for (const ModeLetter& row : mode_letters) {
        if ((flags & row.bit) != 0) {
            letters += row.letter;
        }
    }
    return letters.empty() ? "(none)" : letters;
}

// Sixteen binary digits, highest bit first, with a space after bits 12, 8 and 4: 0x8005 gives
// "1000 0000 0000 0101".
std::string outputs_text(std::uint16_t io_bits) {
    std::string text;
    for (int bit = 15; bit >= 0; --bit) {
        text += ((io_bits >> bit) & 1) != 0 ? '1' : '0';
        text += bit % 4 == 0 && bit != 0 ? " " : "";
    }
    return text;
}

// Value i of a field as the report shows it.
std::string value_text(const ConfigBlock& block, FieldId id, std::size_t i) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a FieldId is added.
    switch (id) {
    case FieldId::mycall:
        return shown_call(block.mycall());
    case FieldId::byte_7:
        return format_text("0x%02X", block.bytes()[config_field(id).offset]);
    case FieldId::ssid_low:
        return format_text("%u", block.ssid_low());
    case FieldId::ssid_high:
        return format_text("%u", block.ssid_high());
    case FieldId::sysop_number:
        return format_text("%u", block.sysop_number());
    case FieldId::io_bits:
        return outputs_text(block.io_bits());
    case FieldId::compress:
        return format_text("%u", block.compress());
    case FieldId::infobox_timeout:
        return block.infobox_timeout() == 0 ? "none"
                                            : format_text("%u minutes", block.infobox_timeout());
    case FieldId::master_speed:
        return format_text("%u MHz", block.master_speed() * kSpeedFactor);
    case FieldId::mail_call:
        // A zero first byte marks a call that is not set.
        return block.mail_call()[0] == 0 ? "undefined" : shown_call(block.mail_call());
    case FieldId::channel_ssid:
        // Numbers from kNoUserSsidFrom upward are shown as dashes, not as an SSID.
        return block.channel_ssid(i) < kNoUserSsidFrom ? format_text("%u", block.channel_ssid(i))
                                                       : "--";
    case FieldId::channel_txd:
        return format_text("%u", block.channel_txd(i));
    case FieldId::channel_flags:
        return mode_text(block.channel_flags(i));
    case FieldId::channel_baud:
        // The stored number counts hundreds of baud, and the two zeros are appended as text: 96 is
        // shown as 9600.
        return block.channel_baud(i) == 0 ? "(not defined)"
                                          : format_text("%u00", block.channel_baud(i));
    case FieldId::links:
        return link_text(block, i);
    }
    return "";
}

// The label of value i of a field: its row's name for the station's fields, "channel 2 baud"
// and "link row 3" for the tables.
struct FieldLabel {
    FieldId id;
    const char* label; // with %zu for the channel or the row where the field has several
};

// The order of these rows is the order in which diff_values reports the fields.
constexpr FieldLabel kFieldLabels[] = {
    {FieldId::mycall, "mycall"},
    {FieldId::byte_7, "byte 7"},
    {FieldId::ssid_low, "lowest SSID"},
    {FieldId::ssid_high, "highest SSID"},
    {FieldId::sysop_number, "sysop number"},
    {FieldId::io_bits, "binary outputs"},
    {FieldId::compress, "compress"},
    {FieldId::infobox_timeout, "infobox timeout"},
    {FieldId::master_speed, "master speed"},
    {FieldId::mail_call, "BBS call"},
    {FieldId::channel_ssid, "channel %zu SSID"},
    {FieldId::channel_txd, "channel %zu txd"},
    {FieldId::channel_flags, "channel %zu mode"},
    {FieldId::channel_baud, "channel %zu baud"},
    {FieldId::links, "link row %zu"},
};
// A field added to kConfigFields without a label here stops the build.
static_assert(std::size(kFieldLabels) == std::size(kConfigFields));

// Walks the labels and compares each value's raw bytes in the two blocks; the decoded texts are
// made just for values that differ.
void diff_values(const BinaryImage& old_image, const BinaryImage& new_image,
                 std::vector<std::string>& lines) {
    BlockCopy old_copy(old_image);
    BlockCopy new_copy(new_image);
    const ConfigBlock old_block = old_copy.view();
    const ConfigBlock new_block = new_copy.view();
    for (const FieldLabel& row : kFieldLabels) {
        const ConfigField& field = config_field(row.id);
        for (std::size_t i = 0; i < field.count; ++i) {
            // Values of a field lie one after another: with width 2, value 3 starts 6 bytes after
            // the field's offset.
            const std::size_t at = field.offset + field.width * i;
            if (std::equal(old_copy.bytes.begin() + at, old_copy.bytes.begin() + at + field.width,
                           new_copy.bytes.begin() + at)) {
                continue;
            }
            // A label serves as a format when its field has several values, so it needs exactly
            // one %zu then; with a single value it is copied unformatted.
            std::string line = field.count == 1 ? std::string(row.label) : format_text(row.label, i);
            line += ": " + value_text(old_block, row.id, i) + " -> " +
                    value_text(new_block, row.id, i);
            lines.push_back(std::move(line));
        }
    }
}

// The regions of the program memory outside the configuration block and the mode table.
struct DiffRegion {
    const char* name;
    std::size_t first;
    std::size_t end; // past the last byte
};

// The checksum's place in the whole binary image: where the master's part starts plus the offset
// within that part.
constexpr std::size_t kChecksumAt = binary_offset::master_image + master_offset::image_checksum;

constexpr DiffRegion whole(BinaryRegionId id) {
    const BinaryRegion& region = binary_region(id);
    return {region.name, region.first, region.end};
}

// The master program around its configuration block and its checksum, which are compared on
// their own.
constexpr DiffRegion kProgramRegions[] = {
    whole(BinaryRegionId::ax25_card_program),
    whole(BinaryRegionId::terminal_card_program),
    whole(BinaryRegionId::fill),
    {binary_region(BinaryRegionId::master_program).name,
     binary_offset::master_image + kConfigBlockSize, kChecksumAt},
    {binary_region(BinaryRegionId::master_program).name, kChecksumAt + 2, kBinaryImageSize},
};

// Reports a changed region by one line with the number of differing bytes and the first of them,
// however many there are, since a rebuilt program can differ in thousands of places.
void diff_regions(const BinaryImage& old_image, const BinaryImage& new_image,
                  std::vector<std::string>& lines) {
    for (const DiffRegion& region : kProgramRegions) {
        std::size_t differing = 0;
        // Starts past the region, so the first difference found replaces it; it is printed only
        // when there was one.
        std::size_t first = region.end;
        for (std::size_t at = region.first; at < region.end; ++at) {
            if (old_image[at] != new_image[at]) {
                first = std::min(first, at);
                ++differing;
            }
        }
        if (differing != 0) {
            lines.push_back(format_text("%s 0x%04zX-0x%04zX: %zu byte%s differ%s, the first at 0x%04zX",
                                        region.name, region.first, region.end - 1, differing,
                                        differing == 1 ? "" : "s", differing == 1 ? "s" : "",
                                        first));
        }
        // The checksum lies between the two master program regions, so it is compared after the
        // one ending there, whether or not that region differed. One region must end exactly at
        // kChecksumAt, or the checksum line is never made.
        if (region.end == kChecksumAt) {
            // These are the words stored in the images, high byte first as compute_image_checksum
            // writes them; no sum is computed here.
            const std::uint16_t old_sum = load_be16(old_image.data() + kChecksumAt);
            const std::uint16_t new_sum = load_be16(new_image.data() + kChecksumAt);
            if (old_sum != new_sum) {
                lines.push_back(
                    format_text("image_checksum: 0x%04X -> 0x%04X", old_sum, new_sum));
            }
        }
    }
}

// A byte that is none of the known entries is shown in hex, so a change to or from it stays
// readable.
std::string card_text(std::uint8_t entry) {
    switch (entry) {
    case kCardAx25:
        return "AX25";
    case kCardTerminal:
        return "TNC Emulation";
    case kCardNotSet:
        return "(none)";
    default:
        return format_text("0x%02X", entry);
    }
}

void diff_mode_table(const BinaryImage& old_image, const BinaryImage& new_image,
                     std::vector<std::string>& lines) {
    const ChannelModeTable old_table = channel_mode_table_of(old_image);
    const ChannelModeTable new_table = channel_mode_table_of(new_image);
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (old_table[ch] != new_table[ch]) {
            // The temporary strings behind c_str() live until the whole expression ends, so
            // format_text can still read them.
            lines.push_back(format_text("channel %zu card program: %s -> %s", ch,
                                        card_text(old_table[ch]).c_str(),
                                        card_text(new_table[ch]).c_str()));
        }
    }
}

} // namespace

std::vector<std::string> diff_images(const DiffSide& old_side, const DiffSide& new_side) {
    std::vector<std::string> lines;
    // Two images that are both of unknown layout count as equal here and get no line.
    if (old_side.layout != new_side.layout) {
        // The unknown variant gets its text here and is not passed to master_name.
        const auto name = [](MasterVariant v) {
            return v == MasterVariant::unknown ? std::string("unknown") : master_name(v);
        };
        lines.push_back("master program: " + name(old_side.layout) + " -> " +
                        name(new_side.layout));
    }
    diff_values(old_side.image, new_side.image, lines);
    diff_regions(old_side.image, new_side.image, lines);
    diff_mode_table(old_side.image, new_side.image, lines);
    return lines;
}

} // namespace rezed
