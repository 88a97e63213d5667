#include "image/list_report.h"

#include "image/call_words.h"
#include "image/config_limits.h"
#include "image/link_params.h"
#include "image/mode_letters.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cstdio>

namespace rezed {

namespace {

// mycall as stored, without format_call: the padding blanks stay. A default
// call taken from a name such as QX1ABC-3.PAR carries an SSID byte, shown as
// "-n" behind the six characters.
std::string mycall_text(ConstCallFieldRef call) {
    std::string text;
    for (std::size_t i = 0; i < kCallCharacters && call[i] != 0; ++i) {
        text += static_cast<char>(call[i]);
    }
    if (call[kCallSsidByte] != 0) {
        append_format(text, "-%d", call[kCallSsidByte] & 0x0F);
    }
    return text;
}

void append_station(std::string& out, const ListSource& source) {
    const ConfigBlock& block = source.block;
    if (source.solo) {
        out += "Solo ";
    }
    append_format(out, "Master Speed = %d MHz\n\n", block.master_speed() * kSpeedFactor);
    append_format(out, "Mycall: %s  SSIDs: %d-%d\n", mycall_text(block.mycall()).c_str(),
                  block.ssid_low(), block.ssid_high());
    if (block.mail_call()[0] != 0) {
        append_format(out, "BBS call: %s\n", shown_call(block.mail_call()).c_str());
    } else {
        out += "BBS call undefined\n";
    }
    append_format(out, "Sysop Number: %u\n", block.sysop_number());
    if (block.infobox_timeout() == 0) {
        out += "No Infobox Timeout";
    } else {
        append_format(out, "Infobox Timeout: %d Minutes", block.infobox_timeout());
    }
}

void append_link(std::string& out, const ConfigBlock& block, const LinkEntry& link) {
    append_format(out, "\n    %-11.11s", link_call_text(link.call()).c_str());
    const std::size_t target = link.route() & ~kRouteViaRow;
    if ((link.route() & kRouteViaRow) == 0) {
        append_format(out, "P%-3d", static_cast<int>(target));
    } else if (target < kLinkRowCount) {
        append_format(out, "via %s ", shown_call(block.link(target).call()).c_str());
    } else {
        // Only an image read back can hold this: a via row past the table.
        append_format(out, "via row %d ", static_cast<int>(target));
    }
    if (link.link_param() != 0) {
        const LinkParam* param = find_link_param_by_code(link.link_param());
        out += param != nullptr ? param->character : ' ';
    }
}

void append_links(std::string& out, const ConfigBlock& block) {
    out += "\n\nLinks:";
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry link = block.link(row);
        if (!link.is_free()) {
            append_link(out, block, link);
        }
    }
}

void append_channel(std::string& out, const ListSource& source, std::size_t ch) {
    const ConfigBlock& block = source.block;
    char ssid[4] = "--";
    if (block.channel_ssid(ch) < kNoUserSsidFrom) {
        std::snprintf(ssid, sizeof ssid, "%2d", block.channel_ssid(ch));
    }
    append_format(out, "\n    %3d      %s  %3d", static_cast<int>(ch), ssid, block.channel_txd(ch));
    append_format(out, "%5u00", block.channel_baud(ch));
    const std::uint16_t flags = block.channel_flags(ch);
    for (const ModeLetter& row : mode_letters) {
        if ((flags & row.bit) != 0) {
            out += row.letter;
        }
    }
    const std::uint8_t card = source.channel_mode_table[ch];
    if (card == kCardTerminal) {
        out += "   TNC Emulation";
    } else if (card == kCardAx25) {
        out += "   AX25";
    }
}

void append_channels(std::string& out, const ListSource& source) {
    out += "\n\nParameter:\n    Channel SSID Txd   Mode";
    // The solomaster has no channel 0.
    for (std::size_t ch = source.solo ? 1 : 0; ch < kChannelCount; ++ch) {
        if ((source.block.channel_flags(ch) & kChannelUndefined) == 0) {
            append_channel(out, source, ch);
        }
    }
}

void append_binary_outputs(std::string& out, std::uint16_t io_bits) {
    out += "\n\nBinary Outputs: ";
    for (int bit = 15; bit >= 0; --bit) {
        if (bit % 4 == 3) {
            out += ' ';
        }
        out += ((io_bits >> bit) & 1) != 0 ? '1' : '0';
    }
    out += '\n';
}

} // namespace

std::string render_list_report(const ListSource& source, std::string_view header_lines) {
    std::string out;
    append_format(out, "***** KIVO/Koravel V%s Configuration *****\n\n", kVersionText);
    out += header_lines;
    append_station(out, source);
    append_links(out, source.block);
    append_channels(out, source);
    append_binary_outputs(out, source.block.io_bits());
    return out;
}

} // namespace rezed
