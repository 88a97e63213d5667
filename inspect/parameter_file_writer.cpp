/*
 * Turns a configuration block back into command lines by inverting one command at a time. Each
 * recovery step compares its fields with what the compiler stores by default and adds a line, a
 * reason why no line fits, or nothing to one shared result. The steps run in a fixed order,
 * because the link lines depend on how the node call was recovered and may have to go in front of
 * it. A result without reasons is then compared with the source before it is returned, and
 * rendering puts the reasons above the lines as comments.
 */
#include "inspect/parameter_file_writer.h"

#include "image/call_words.h"
#include "image/config_limits.h"
#include "image/master_identification.h"
#include "image/master_images.h"
#include "image/mode_letter_mask.h"
#include "inspect/link_table_lines.h"
#include "inspect/recovered_file_check.h"
#include "platform/text_format.h"

#include <array>
#include <optional>

namespace rezed {

namespace {

void add_line(RecoveredParameterFile& out, std::string line) {
    out.lines.push_back(std::move(line));
}

// Digits are taken from the right: 105 gives 5, then 0, and is reported. The value 0 itself never
// enters the loop and counts as having no zero digit.
bool has_zero_digit(unsigned value) {
    for (; value != 0; value /= 10) {
        if (value % 10 == 0) {
            return true;
        }
    }
    return false;
}

void recover_speed(const ConfigBlock& block, RecoveredParameterFile& out) {
    const unsigned speed = block.master_speed();
    if (speed >= 1 && speed <= kMaxMasterSpeed) {
        // The block holds the factor, the line the clock in MHz: a stored 2 becomes SPEED 8.
        add_line(out, format_text("SPEED %u", speed * kSpeedFactor));
    } else {
        out.unreproducible.push_back(
            format_text("master_speed %u: SPEED sets 1 to 4 (4, 8, 12 or 16 MHz)", speed));
    }
}

// MYCALL always stores SSID byte 0 and needs a letter or digit first; any other
// call the node holds came from the parameter file's name, with the default range.
void recover_mycall(const ConfigBlock& block, RecoveredParameterFile& out) {
    const ConstCallFieldRef call = block.mycall();
    const unsigned low = block.ssid_low();
    const unsigned high = block.ssid_high();
    const std::optional<std::string> characters = call_characters(call);
    // The order matters: the characters must exist and not be empty before the first one is read.
    if (characters && !characters->empty() && ((*characters)[0] != '?') &&
        call[kCallSsidByte] == 0 && low <= high && high <= kMaxSsid) {
        add_line(out, format_text("MYCALL %s %u %u", characters->c_str(), low, high));
        return;
    }
    const std::optional<std::string> word = call_word(call);
    // A file name carries no SSID range, so this way is open only when the block holds the full
    // default range.
    if (word && low == 0 && high == kMaxSsid) {
        // No line is added here. A file name that is set also tells recover_links that the same
        // node call is in force throughout the file.
        out.file_name = (*word == "." ? std::string("_") : *word) + ".PAR";
        return;
    }
    out.unreproducible.push_back(
        format_text("mycall %s with SSIDs %u-%u: MYCALL stores a call without SSID and "
                    "SSIDs 0 to %u, a file name only the call with the SSIDs 0-%u",
                    shown_call(call).c_str(), low, high, unsigned{kMaxSsid}, unsigned{kMaxSsid}));
}

void recover_mail(const ConfigBlock& block, RecoveredParameterFile& out) {
    const ConstCallFieldRef call = block.mail_call();
    if (call[0] == 0) {
        return; // undefined; the rest of the field keeps the supplied bytes
    }
    if (const std::optional<std::string> word = call_word(call)) {
        add_line(out, "MAIL " + *word);
    } else {
        out.unreproducible.push_back(
            format_text("mail_call %s: no MAIL line stores these bytes", shown_call(call).c_str()));
    }
}

void recover_sysop_and_io(const ConfigBlock& block, RecoveredParameterFile& out) {
    if (block.sysop_number() != kDefaultSysopNumber) {
        add_line(out, format_text("SYSOP %u", block.sysop_number()));
    }
    // Bits that are clear need no line: io_bits 0x0005 gives IO 0 1 and IO 2 1.
    for (unsigned bit = 0; bit < 16; ++bit) {
        if ((block.io_bits() >> bit) & 1) {
            add_line(out, format_text("IO %u 1", bit));
        }
    }
}

// The name of the master program a block of this kind lies in.
const char* master_text(bool solo) {
    return master_name(solo ? MasterVariant::solo : MasterVariant::normal);
}

void recover_compress(const ConfigBlock& block, bool solo, RecoveredParameterFile& out) {
    const unsigned value = block.compress();
    // The starting value depends on the master: 1 for the solomaster, 0 for the normal one. A
    // block still at its starting value needs no line, and a 1 under the normal master gets a
    // reason.
    if (value == 0 && solo) {
        add_line(out, "NOCOMPRESS");
    } else if (value != (solo ? 1u : 0u)) {
        out.unreproducible.push_back(
            format_text("compress %u: the %s starts with %u and only NOCOMPRESS writes it, "
                        "with 0",
                        value, master_text(solo), solo ? 1 : 0));
    }
}

// Whether the channel is left as the defaults have it: no MODE line for it.
bool channel_undefined(const ConfigBlock& block, std::size_t ch) {
    // Both fields must be untouched; a channel with just one of them set goes on to mode_line to
    // be judged there.
    return block.channel_flags(ch) == kChannelUndefined && block.channel_baud(ch) == 0;
}

// Gives no line exactly when it has already recorded the reason in out, so the caller has nothing
// to report.
std::optional<std::string> mode_line(const ConfigBlock& block, bool solo, std::size_t ch,
                                     RecoveredParameterFile& out) {
    const std::uint16_t flags = block.channel_flags(ch);
    const unsigned baud = block.channel_baud(ch);
    if (solo && ch == 0) {
        out.unreproducible.push_back("channel 0 defined, which the solomaster has not");
        return std::nullopt;
    }
    if ((flags & ~mode_letter_mask(solo)) != 0 || baud == 0) {
        out.unreproducible.push_back(
            format_text("channel %zu: channel_flags 0x%04X with channel_baud %u, which no "
                        "MODE line writes with the %s",
                        ch, flags, baud, master_text(solo)));
        return std::nullopt;
    }
    // A rate with an inner zero is lost because MODE drops zeros wherever they stand: 105 would be
    // written as 10500 and come back as 15.
    if (baud < kMinBaud || baud > kMaxBaud || has_zero_digit(baud)) {
        out.unreproducible.push_back(
            format_text("channel %zu: channel_baud %u; MODE stores 3 to 1152 from the "
                        "digits 1 to 9 of the rate, never a zero digit",
                        ch, baud));
        return std::nullopt;
    }
    // Letters are collected in the order of the table. With no flag set the string stays empty,
    // and the line then ends after the rate, as in MODE 1 9600 for a stored 96.
    std::string letters;
    for (const ModeLetter& row : mode_letters) {
        if ((flags & row.bit) != 0) {
            letters += row.letter;
        }
    }
    // The rate in hundreds followed by 00: MODE drops every zero again.
    return format_text("MODE %zu %u00%s%s", ch, baud, letters.empty() ? "" : " ", letters.c_str());
}

void recover_modes(const ConfigBlock& block, bool solo, RecoveredParameterFile& out) {
    // Becomes true only through a line that was really produced; a channel refused by mode_line
    // does not count.
    bool any_counted = false;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (channel_undefined(block, ch)) {
            continue;
        }
        if (std::optional<std::string> line = mode_line(block, solo, ch, out)) {
            add_line(out, std::move(*line));
            any_counted = true;
        }
    }
    if (!any_counted) {
        out.unreproducible.push_back(
            "no channel defined: a parameter file compiles only with a MODE line");
    }
}

void recover_txd(const ConfigBlock& block, RecoveredParameterFile& out) {
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (block.channel_txd(ch) != kDefaultTxDelay) {
            // The value comes first and the channel last: a delay of 30 on channel 2, where 30 is
            // not the default, gives PARMS t 30 2.
            add_line(out, format_text("PARMS t %u %zu", block.channel_txd(ch), ch));
        }
    }
}

// An SSID taken away (99) is left behind by giving the node's lowest SSID to
// those channels in turn and then to no channel (16); the user SSIDs follow.
void recover_user_ssids(const ConfigBlock& block, RecoveredParameterFile& out) {
    const unsigned low = block.ssid_low();
    const unsigned high = block.ssid_high();
    std::vector<std::string> taken;
    std::vector<std::string> given;
    std::array<std::size_t, kMaxSsid + 1> holder;
    // Indexed by SSID, with the channel that holds it; kChannelCount marks an SSID no channel
    // holds yet.
    holder.fill(kChannelCount);
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const unsigned ssid = block.channel_ssid(ch);
        if (ssid == kSsidUnset) {
            continue;
        }
        if (ssid == kSsidTakenAway) {
            // This case comes before the range check, which would otherwise refuse the mark for an
            // SSID taken away.
            taken.push_back(format_text("PARMS s %u %zu", low, ch));
        } else if (ssid > kMaxSsid) {
            out.unreproducible.push_back(format_text(
                "channel %zu: channel_ssid %u; PARMS s stores 0 to %u or %u", ch, ssid,
                unsigned{kMaxSsid}, unsigned{kSsidTakenAway}));
        } else if (holder[ssid] != kChannelCount) {
            // The range check above keeps this index inside holder. The first channel keeps the
            // SSID and the later one is reported: 7 on channels 1 and 4 names both.
            out.unreproducible.push_back(
                format_text("SSID %u on channels %zu and %zu; PARMS s gives an SSID to "
                            "one channel only",
                            ssid, holder[ssid], ch));
        } else if (ssid < low || ssid > high) {
            out.unreproducible.push_back(format_text(
                "channel %zu: SSID %u outside the node's SSIDs %u-%u", ch, ssid, low, high));
        } else {
            holder[ssid] = ch;
            given.push_back(format_text("PARMS s %u %zu", ssid, ch));
        }
    }
    // Each line in taken strips the SSID from the channel before it, so only the last channel
    // still holds it. One closing line frees that one too: with lowest SSID 3 and channels 2 and 5
    // taken away, the lines are PARMS s 3 2, PARMS s 3 5 and PARMS s 3 16.
    if (!taken.empty()) {
        taken.push_back(format_text("PARMS s %u 16", low));
    }
    // These must come before the given lines. If the lowest SSID also belongs to a channel, moving
    // it around afterwards would take it away from that channel again.
    for (std::string& line : taken) {
        add_line(out, std::move(line));
    }
    for (std::string& line : given) {
        add_line(out, std::move(line));
    }
}

void recover_infobox(const ConfigBlock& block, RecoveredParameterFile& out) {
    const unsigned minutes = block.infobox_timeout();
    // A stored 0 needs no line, 90 gives PARMS i 90, and 1 to 59 get a reason.
    if (minutes >= kMinInfoboxTimeout) {
        add_line(out, format_text("PARMS i %u", minutes));
    } else if (minutes != 0) {
        out.unreproducible.push_back(
            format_text("infobox_timeout %u: PARMS i stores 0 or 60 to 255", minutes));
    }
}

void recover_card_choices(const ChannelModeTable& table, RecoveredParameterFile& out) {
    if (table[0] != kCardNotSet) {
        out.unreproducible.push_back(
            format_text("ChannelModeTable entry 0 is 0x%02X; no line writes entry 0", table[0]));
    }
    // Entry 0 was dealt with above, so the loop starts at 1. Entries that are not set produce no
    // line.
    for (std::size_t ch = 1; ch < kChannelCount; ++ch) {
        if (table[ch] == kCardTerminal) {
            add_line(out, format_text("TERMINAL %zu", ch));
        } else if (table[ch] == kCardAx25) {
            add_line(out, format_text("AX25 %zu", ch));
        } else if (table[ch] != kCardNotSet) {
            out.unreproducible.push_back(
                format_text("ChannelModeTable entry %zu is 0x%02X; TERMINAL and AX25 "
                            "store 1 and 0",
                            ch, table[ch]));
        }
    }
}

// LINKS refuses the node's own call without SSID, measured against the call in force at its
// line. A table that holds the node's call was therefore entered before the MYCALL line, while
// the node's call was still the one of the file's name; its lines go there.
void recover_links(const ConfigBlock& block, bool solo, std::size_t mycall_line,
                   RecoveredParameterFile& out) {
    // Links go at the end, measured against the block's own call, when that call comes from the
    // file name or when the table does not hold it.
    if (!out.file_name.empty() || !links_hold_own_call(block)) {
        recover_link_lines(block, solo, block.mycall(), out);
        return;
    }
    // Before the MYCALL line the call in force is the one taken from the file name. With file_name
    // empty that name is kAnyParameterFileName, so the neighbours are measured against its call.
    CallField name_call;
    parse_call(kAnyParameterFileName, name_call);
    // A separate result collects the link lines so that they can be inserted as one run in their
    // own order; their reasons are simply appended.
    RecoveredParameterFile links;
    recover_link_lines(block, solo, name_call, links);
    // The position was kept as an index because lines added since then may have moved the vector's
    // storage. After SOLO and SPEED it is 2, which puts the links directly before MYCALL.
    const auto at = out.lines.begin() + static_cast<std::ptrdiff_t>(mycall_line);
    out.lines.insert(at, links.lines.begin(), links.lines.end());
    out.unreproducible.insert(out.unreproducible.end(), links.unreproducible.begin(),
                              links.unreproducible.end());
}

} // namespace

RecoveredParameterFile recover_parameter_file(const ListSource& source) {
    RecoveredParameterFile out;
    const ConfigBlock& block = source.block;
    if (source.solo) {
        add_line(out, "SOLO");
    }
    recover_speed(block, out);
    // Taken before recover_mycall, which may add no line at all; the index still marks where a
    // MYCALL line would stand.
    const std::size_t mycall_line = out.lines.size();
    recover_mycall(block, out);
    recover_mail(block, out);
    recover_sysop_and_io(block, out);
    recover_compress(block, source.solo, out);
    recover_modes(block, source.solo, out);
    recover_txd(block, out);
    recover_user_ssids(block, out);
    recover_infobox(block, out);
    recover_card_choices(source.channel_mode_table, out);
    // Has to follow recover_mycall, whose file_name it reads, and comes before END so that END
    // stays last.
    recover_links(block, source.solo, mycall_line, out);
    add_line(out, "END");
    // The comparison is skipped once a reason is known, since the lines then cannot give the
    // configuration. A difference it finds becomes a reason itself, so an empty list means that
    // the comparison found none.
    if (out.unreproducible.empty()) {
        std::string difference = compare_recovered_configuration(out, source);
        if (!difference.empty()) {
            out.unreproducible.push_back(std::move(difference));
        }
    }
    return out;
}

// The lines are written even when there are reasons, so an incomplete recovery still shows what
// was found. All other text starts with an asterisk to keep it apart from the commands.
std::string render_parameter_file(const RecoveredParameterFile& recovered,
                                  const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments) {
        text += "* " + comment + "\n";
    }
    if (!recovered.file_name.empty()) {
        text += "* The node call comes from the file name: compile this file as " +
                recovered.file_name + "\n";
    }
    if (!recovered.unreproducible.empty()) {
        text += "* No parameter file found that gives this configuration:\n";
        for (const std::string& reason : recovered.unreproducible) {
            text += "*   " + reason + "\n";
        }
    }
    for (const std::string& line : recovered.lines) {
        text += line + "\n";
    }
    return text;
}

} // namespace rezed
