#include "image/image_checks.h"

#include "image/config_limits.h"
#include "image/image_checksum.h"
#include "image/link_params.h"
#include "image/mode_letter_mask.h"
#include "platform/text_format.h"
#include "payload/payload_checks.h"

#include <algorithm>

namespace rezed {

namespace {

constexpr std::size_t kCardAddressSpace = 0x10000;

// What a routine says about its region; the table row adds which region it was.
struct CheckOutcome {
    CheckStatus status;
    std::string expected;
    std::string found;
};

struct ImageUnderCheck {
    const BinaryImage& image;
    MasterIdentity master;
    bool solo() const { return master.layout == MasterVariant::solo; }
};

CheckOutcome passed(std::string expected, std::string found) {
    return {CheckStatus::passed, std::move(expected), std::move(found)};
}

CheckOutcome failed(std::string expected, std::string found) {
    return {CheckStatus::failed, std::move(expected), std::move(found)};
}

// Offset of the first byte in [begin, end) of image that is not erased, or end.
std::size_t first_unerased(const BinaryImage& image, std::size_t begin, std::size_t end) {
    const auto hit = std::find_if(image.begin() + begin, image.begin() + end,
                                  [](std::uint8_t b) { return b != kErasedByte; });
    return static_cast<std::size_t>(hit - image.begin());
}

CheckOutcome erased_range(const BinaryImage& image, std::size_t begin, std::size_t end) {
    const std::size_t at = first_unerased(image, begin, end);
    if (at != end) {
        return failed("0xFF", format_text("0x%02X at 0x%04zX", image[at], at));
    }
    return passed("0xFF", format_text("%zu bytes 0xFF", end - begin));
}

// The chain itself is checked by the build's own payload check; the load
// addresses are what only the card can refuse, so they are checked here.
CheckOutcome card_records(const ImageUnderCheck& in, PayloadId id) {
    const std::vector<std::uint8_t> program = card_program_of(in.image, id);
    const std::size_t base = card_program_offset(id);
    const std::size_t terminator = base + program.size() - kRecordTerminatorSize;
    std::string expected = format_text(
        "load records with correct lengths, sums and load addresses, the terminator at 0x%04zX",
        terminator);
    if (std::optional<PayloadFinding> fault = check_card_chain(program)) {
        fault->offset += base;
        return failed(std::move(expected), describe_finding(*fault));
    }
    std::size_t count = 0;
    for (std::size_t at = 0;; ++count) {
        const LoadRecordView record{program.data() + at};
        if (record.data_size() == 0) {
            break;
        }
        if (record.load_address() + std::size_t{record.data_size()} > kCardAddressSpace) {
            return failed(std::move(expected),
                          format_text("load record at offset 0x%04zX loads %u bytes at 0x%04X, "
                                      "beyond the card's 0xFFFF",
                                      base + at, record.data_size(), record.load_address()));
        }
        at += record.record_size();
    }
    return passed(std::move(expected),
                  format_text("%zu records and the terminator at 0x%04zX", count, terminator));
}

CheckOutcome ax25_records(const ImageUnderCheck& in) {
    return card_records(in, PayloadId::ax25_card_program);
}

CheckOutcome terminal_records(const ImageUnderCheck& in) {
    return card_records(in, PayloadId::terminal_card_program);
}

CheckOutcome fill(const ImageUnderCheck& in) {
    return erased_range(in.image, binary_offset::fill, binary_offset::channel_mode_table);
}

CheckOutcome channel_mode_table(const ImageUnderCheck& in) {
    const ChannelModeTable table = channel_mode_table_of(in.image);
    std::string expected = "entry 0 0xFF, entries 1 to 15 0, 1 or 0xFF";
    if (table[0] != kCardNotSet) {
        return failed(std::move(expected), format_text("entry 0 is 0x%02X", table[0]));
    }
    for (std::size_t ch = 1; ch < table.size(); ++ch) {
        const std::uint8_t entry = table[ch];
        if (entry != kCardAx25 && entry != kCardTerminal && entry != kCardNotSet) {
            return failed(std::move(expected), format_text("entry %zu is 0x%02X", ch, entry));
        }
    }
    std::string entries;
    for (std::uint8_t entry : table) {
        entries += format_text("%s%02X", entries.empty() ? "" : " ", entry);
    }
    return passed(std::move(expected), std::move(entries));
}

CheckOutcome master_program(const ImageUnderCheck& in) {
    std::string expected = "the built-in SoloImage or NormalImage";
    if (in.master.built_in != MasterVariant::unknown) {
        return passed(std::move(expected), master_name(in.master.built_in));
    }
    std::string found = "unknown master program";
    if (in.master.layout != MasterVariant::unknown) {
        found +=
            format_text(", with the configuration area of the %s", master_name(in.master.layout));
    }
    return failed(std::move(expected), std::move(found));
}

CheckOutcome io_window(const ImageUnderCheck& in) {
    return erased_range(in.image, binary_offset::master_image + master_offset::io_window,
                        binary_offset::master_image + master_offset::io_window_end);
}

CheckOutcome image_checksum(const ImageUnderCheck& in) {
    const auto master = master_of(in.image);
    MasterImage copy;
    std::copy(master.begin(), master.end(), copy.begin());
    const std::uint16_t sum = master_image_sum(copy);
    const std::uint16_t stored = load_be16(master.data() + master_offset::image_checksum);
    std::string expected = format_text("0x%04X, the sum of 0x8000-0xFDFF and 0xFF00-0xFFFB", sum);
    std::string found = format_text("0x%04X", stored);
    return stored == sum ? passed(std::move(expected), std::move(found))
                         : failed(std::move(expected), std::move(found));
}

CheckOutcome master_speed(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned speed = block.view().master_speed();
    std::string found = format_text("%u", speed);
    if (speed < 1 || speed > kMaxMasterSpeed) {
        return failed("1 to 4", std::move(found));
    }
    return passed("1 to 4", found + format_text(" (%u MHz)", speed * 4));
}

CheckOutcome ssid_range(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned low = block.view().ssid_low();
    const unsigned high = block.view().ssid_high();
    std::string expected = "ssid_low up to ssid_high, both 0 to 15";
    std::string found = format_text("%u-%u", low, high);
    return low <= high && high <= kMaxSsid ? passed(std::move(expected), std::move(found))
                                           : failed(std::move(expected), std::move(found));
}

CheckOutcome compress(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned value = block.view().compress();
    std::string found = format_text("%u", value);
    return value <= 1 ? passed("0 or 1", std::move(found)) : failed("0 or 1", std::move(found));
}

CheckOutcome infobox_timeout(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned minutes = block.view().infobox_timeout();
    std::string found = format_text("%u", minutes);
    const bool valid = minutes == 0 || minutes >= kMinInfoboxTimeout;
    return valid ? passed("0 or 60 to 255", std::move(found))
                 : failed("0 or 60 to 255", std::move(found));
}

CheckOutcome channel_baud(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    std::string expected = "3 to 1152 (hundreds of baud), or 0 for a channel not defined";
    std::size_t defined = 0;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const unsigned baud = block.view().channel_baud(ch);
        if (baud != 0 && (baud < kMinBaud || baud > kMaxBaud)) {
            return failed(std::move(expected), format_text("channel %zu: %u", ch, baud));
        }
        defined += baud != 0 ? 1 : 0;
    }
    return passed(std::move(expected), format_text("%zu channels with a baud rate", defined));
}

// A channel is either not defined at all (flags 0x8000, baud 0) or defined by
// MODE, which clears bit 15 and writes only the bits of its letters.
CheckOutcome channel_flags(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const std::uint16_t letters = mode_letter_mask(in.solo());
    std::string expected =
        in.solo() ? "0x8000 without a baud rate; with one, only the bits of y s m u c d t r z, "
                    "channel 0 never"
                  : "0x8000 without a baud rate; with one, only the bits of m u d t r z";
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const std::uint16_t flags = block.view().channel_flags(ch);
        const bool has_baud = block.view().channel_baud(ch) != 0;
        const bool valid = has_baud ? (flags & ~letters) == 0 && !(in.solo() && ch == 0)
                                    : flags == kChannelUndefined;
        if (!valid) {
            return failed(std::move(expected), format_text("channel %zu: 0x%04X %s a baud rate", ch,
                                                           flags, has_baud ? "with" : "without"));
        }
    }
    return passed(std::move(expected), "every channel");
}

CheckOutcome link_routes(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const ConfigBlock view = block.view();
    std::string expected =
        in.solo() ? "port 1 to 15, or 0x80 + a used row" : "port 0 to 15, or 0x80 + a used row";
    std::size_t used = 0;
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = view.link(row);
        if (entry.is_free()) {
            continue;
        }
        ++used;
        const std::uint8_t route = entry.route();
        const std::size_t via = route & ~kRouteViaRow;
        const bool valid = (route & kRouteViaRow) != 0
                               ? via < kLinkRowCount && !view.link(via).is_free()
                               : route < kChannelCount && !(in.solo() && route == 0);
        if (!valid) {
            return failed(std::move(expected), format_text("row %zu: 0x%02X", row, route));
        }
    }
    return passed(std::move(expected), format_text("%zu rows in use", used));
}

CheckOutcome link_parameters(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    std::string expected = "0, or a code of $ # @ - ! > )";
    std::size_t used = 0;
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.view().link(row);
        if (entry.is_free()) {
            continue;
        }
        ++used;
        const std::uint8_t code = entry.link_param();
        if (code != 0 && find_link_param_by_code(code) == nullptr) {
            return failed(std::move(expected), format_text("row %zu: 0x%02X", row, code));
        }
    }
    return passed(std::move(expected), format_text("%zu rows in use", used));
}

// Another card program is no fault: its records carry their own sums.
CheckOutcome card_identity(const ImageUnderCheck& in, PayloadId id,
                           std::span<const std::uint8_t> built_in) {
    const std::vector<std::uint8_t> program = card_program_of(in.image, id);
    const std::string_view name = payload_shape(id).name;
    std::string expected =
        format_text("the built-in %.*s", static_cast<int>(name.size()), name.data());
    if (std::equal(program.begin(), program.end(), built_in.begin(), built_in.end())) {
        return passed(expected, expected);
    }
    return {CheckStatus::noted, std::move(expected), "another program"};
}

CheckOutcome ax25_identity(const ImageUnderCheck& in) {
    return card_identity(in, PayloadId::ax25_card_program, Ax25CardProgram);
}

CheckOutcome terminal_identity(const ImageUnderCheck& in) {
    return card_identity(in, PayloadId::terminal_card_program, TerminalCardProgram);
}

struct ImageCheck {
    CheckId id;
    const char* region;
    CheckOutcome (*run)(const ImageUnderCheck&);
};

// The regions below name their image offsets; these hold them to the layout.
constexpr std::size_t in_image(std::size_t master_offset) {
    return binary_offset::master_image + master_offset;
}
static_assert(binary_offset::terminal_card_program == 0x3B40);
static_assert(in_image(master_offset::io_window) == 0xFE00);
static_assert(in_image(master_offset::image_checksum) == 0xFFFC);
static_assert(in_image(config_offset::ssid_low) == 0x8008);
static_assert(in_image(config_offset::compress) == 0x800E);
static_assert(in_image(config_offset::infobox_timeout) == 0x800F);
static_assert(in_image(config_offset::master_speed) == 0x8010);
static_assert(in_image(config_offset::channel_flags) == 0x8038);
static_assert(in_image(config_offset::channel_baud) == 0x8058);
static_assert(in_image(config_offset::links) == 0x8078);

constexpr ImageCheck kImageChecks[] = {
    {CheckId::ax25_records, "Ax25CardProgram at 0x0000-0x3B3F", ax25_records},
    {CheckId::terminal_records, "TerminalCardProgram at 0x3B40-0x7943", terminal_records},
    {CheckId::fill, "fill at 0x7944-0x7FEF", fill},
    {CheckId::channel_mode_table, "ChannelModeTable at 0x7FF0-0x7FFF", channel_mode_table},
    {CheckId::master_program, "master program at 0x8000-0xFFFF", master_program},
    {CheckId::io_window, "I/O window at 0xFE00-0xFEFF", io_window},
    {CheckId::image_checksum, "image_checksum at 0xFFFC", image_checksum},
    {CheckId::master_speed, "ConfigBlock master_speed at 0x8010", master_speed},
    {CheckId::ssid_range, "ConfigBlock ssid_low and ssid_high at 0x8008", ssid_range},
    {CheckId::compress, "ConfigBlock compress at 0x800E", compress},
    {CheckId::infobox_timeout, "ConfigBlock infobox_timeout at 0x800F", infobox_timeout},
    {CheckId::channel_baud, "ConfigBlock channel_baud at 0x8058", channel_baud},
    {CheckId::channel_flags, "ConfigBlock channel_flags at 0x8038", channel_flags},
    {CheckId::link_routes, "ConfigBlock link routes at 0x8078", link_routes},
    {CheckId::link_parameters, "ConfigBlock link parameters at 0x8078", link_parameters},
    {CheckId::ax25_identity, "Ax25CardProgram", ax25_identity},
    {CheckId::terminal_identity, "TerminalCardProgram", terminal_identity},
};

const char* status_word(CheckStatus status) {
    switch (status) {
    case CheckStatus::passed:
        return "ok";
    case CheckStatus::failed:
        return "FAILED";
    case CheckStatus::noted:
        return "note";
    }
    return "";
}

} // namespace

CheckFinding check_file_size(std::optional<std::uintmax_t> size) {
    const bool image_sized = size == kBinaryImageSize;
    std::string found = size ? format_text("%ju bytes", *size)
                             : format_text("more than %zu bytes", kBinaryImageSize);
    return {CheckId::file_size, image_sized ? CheckStatus::passed : CheckStatus::failed,
            "file size", format_text("%zu bytes", kBinaryImageSize), std::move(found)};
}

std::vector<CheckFinding> check_image(const BinaryImage& image, const MasterIdentity& master) {
    const ImageUnderCheck in{image, master};
    std::vector<CheckFinding> findings;
    for (const ImageCheck& check : kImageChecks) {
        CheckOutcome outcome = check.run(in);
        findings.push_back({check.id, outcome.status, check.region, std::move(outcome.expected),
                            std::move(outcome.found)});
    }
    return findings;
}

const CheckFinding* find_check(const std::vector<CheckFinding>& findings, CheckId id) {
    const auto hit = std::find_if(findings.begin(), findings.end(),
                                  [id](const CheckFinding& f) { return f.id == id; });
    return hit == findings.end() ? nullptr : &*hit;
}

bool any_failed(const std::vector<CheckFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.status == CheckStatus::failed; });
}

std::string render_findings(const std::vector<CheckFinding>& findings) {
    std::string text = "Checks:\n";
    std::size_t failures = 0;
    for (const CheckFinding& f : findings) {
        text += format_text("    %-7s%s: expected %s, found %s\n", status_word(f.status),
                            f.region.c_str(), f.expected.c_str(), f.found.c_str());
        failures += f.status == CheckStatus::failed ? 1 : 0;
    }
    text += failures == 0 ? std::string("All checks passed\n")
                          : format_text("%zu check(s) failed\n", failures);
    return text;
}

} // namespace rezed
