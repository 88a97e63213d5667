/*
 * Checks a 65,536-byte program memory image region by region and reports what each region should
 * hold against what it holds. check_image wraps the image and its master's identity in an
 * ImageUnderCheck and runs every row of kImageChecks over it; each routine returns a CheckOutcome,
 * to which the row adds its id and the region's name and addresses. The routines do not depend on
 * one another, so one failure never hides the next. The resulting findings are then searched,
 * tested for failures or rendered as text by the functions at the end.
 */
#include "image/image_checks.h"

#include "image/config_limits.h"
#include "image/image_checksum.h"
#include "image/link_params.h"
#include "image/mode_letter_mask.h"
#include "image/mode_letters.h"
#include "payload/payload_checks.h"
#include "platform/text_format.h"

#include <algorithm>

namespace rezed {

namespace {

// One past the card's last address 0xFFFF, so a record may end exactly here.
constexpr std::size_t kCardAddressSpace = 0x10000;

// What a routine says about its region; the table row adds which region it was.
struct CheckOutcome {
    CheckStatus status;
    std::string expected;
    std::string found;
};

// Holds the image by reference, so it must not outlive the image given to check_image.
struct ImageUnderCheck {
    const BinaryImage& image;
    MasterIdentity master;
    // False for an unknown layout as well, so such a master is held to the rules that allow
    // channel 0 and port 0.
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

// Passes when every byte in [begin, end) is erased. Both bounds are image offsets, so the offset
// in a failure can be looked up in the image as it stands; only the first differing byte is named.
CheckOutcome erased_range(const BinaryImage& image, std::size_t begin, std::size_t end) {
    const std::size_t at = first_unerased(image, begin, end);
    std::string expected = format_text("0x%02X", kErasedByte);
    if (at != end) {
        return failed(std::move(expected), format_text("0x%02X at 0x%04zX", image[at], at));
    }
    return passed(std::move(expected), format_text("%zu bytes 0x%02X", end - begin, kErasedByte));
}

// What a field may hold, as the checks name it: "0 or 60 to 255", "1 to 4", "0 or 1".
std::string values_text(FieldId id) {
    const FieldValues& valid = config_field(id).valid;
    std::string text = valid.other == kNoOther ? "" : format_text("%d or ", valid.other);
    // Two neighbouring values read better as a choice: 0 and 1 give "0 or 1", while 1 and 4 give
    // "1 to 4".
    const char* joint = valid.high == valid.low + 1 ? "or" : "to";
    return text + format_text("%u %s %u", valid.low, joint, valid.high);
}

// Outcome of a one-byte field whose whole range the table gives.
CheckOutcome field_values(FieldId id, unsigned value, std::string found) {
    const FieldValues& valid = config_field(id).valid;
    // kNoOther is ruled out before the cast, since -1 would turn into a large unsigned value. For
    // infobox_timeout, 0 passes as the other value, 60 passes as the low end, and 59 fails.
    const bool ok = (value >= valid.low && value <= valid.high) ||
                    (valid.other != kNoOther && value == static_cast<unsigned>(valid.other));
    return ok ? passed(values_text(id), std::move(found))
              : failed(values_text(id), std::move(found));
}

// The letters of the mode bits in mask, in the table's order: "m u d t r z".
std::string mode_letters_text(std::uint16_t mask) {
    std::string text;
    for (const ModeLetter& row : mode_letters) {
        if ((mask & row.bit) != 0) {
            text += text.empty() ? "" : " ";
            text += row.letter;
        }
    }
    return text;
}

// Every link-parameter character, in the table's order.
std::string link_characters_text() {
    std::string text;
    for (const LinkParam& row : link_params) {
        text += text.empty() ? "" : " ";
        text += row.character;
    }
    return text;
}

// The chain itself is checked by the build's own payload check; the load
// addresses are what only the card can refuse, so they are checked here.
CheckOutcome card_records(const ImageUnderCheck& in, PayloadId id) {
    // The program as it lies in this image, terminator included; offsets within it need base added
    // to become image offsets.
    const std::vector<std::uint8_t> program = card_program_of(in.image, id);
    const std::size_t base = card_program_offset(id);
    const std::size_t terminator = base + program.size() - kRecordTerminatorSize;
    std::string expected = format_text(
        "load records with correct lengths, sums and load addresses, the terminator at 0x%04zX",
        terminator);
    // This has to come before the walk below, which has no bound of its own and relies on the
    // chain being sound to reach the terminator. The finding's offset counts from the start of the
    // program, so base is added before it is described.
    if (std::optional<PayloadFinding> fault = check_card_chain(program)) {
        fault->offset += base;
        return failed(std::move(expected), describe_finding(*fault));
    }
    std::size_t count = 0;
    // The terminator leaves the loop before the increment, so count holds data records only.
    for (std::size_t at = 0;; ++count) {
        const LoadRecordView record{program.data() + at};
        if (record.data_size() == 0) {
            break;
        }
        // The sum is one past the last byte loaded: 16 bytes at 0xFFF0 give 0x10000 and pass, 17
        // bytes there give 0x10001 and fail.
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
    // The fill ends where the channel mode table begins, so the table's first byte is not part of
    // it.
    return erased_range(in.image, binary_offset::fill, binary_offset::channel_mode_table);
}

CheckOutcome channel_mode_table(const ImageUnderCheck& in) {
    const ChannelModeTable table = channel_mode_table_of(in.image);
    std::string expected =
        format_text("entry 0 0x%02X, entries 1 to %d %u, %u or 0x%02X", kCardNotSet,
                    kLastChannel, kCardAx25, kCardTerminal, kCardNotSet);
    // Entry 0 has a stricter rule than the others: a card kind that is valid for channels 1 to 15
    // is a failure here.
    if (table[0] != kCardNotSet) {
        return failed(std::move(expected), format_text("entry 0 is 0x%02X", table[0]));
    }
    for (std::size_t ch = 1; ch < table.size(); ++ch) {
        const std::uint8_t entry = table[ch];
        if (entry != kCardAx25 && entry != kCardTerminal && entry != kCardNotSet) {
            return failed(std::move(expected), format_text("entry %zu is 0x%02X", ch, entry));
        }
    }
    // A sound table is reported whole, as two hex digits for each entry in channel order.
    std::string entries;
    for (std::uint8_t entry : table) {
        entries += format_text("%s%02X", entries.empty() ? "" : " ", entry);
    }
    return passed(std::move(expected), std::move(entries));
}

// The variant of a master that is not built in is told by its configuration area; one with
// neither variant's area cannot be read, nor compiled for.
CheckOutcome config_area(const ImageUnderCheck& in) {
    std::string expected = format_text("the SoloImage's (%zu bytes) or the NormalImage's (%zu bytes)",
                                       kSoloConfigAreaSize, kNormalConfigAreaSize);
    // layout is judged here and built_in in master_program: a master may be another program and
    // still have a configuration area that can be read.
    if (in.master.layout == MasterVariant::unknown) {
        return failed(std::move(expected), "neither");
    }
    return passed(std::move(expected), format_text("the %s's", master_name(in.master.layout)));
}

// Another master program is no fault: the operator's build may carry it, and its structure is
// checked on its own by the checks around this one.
CheckOutcome master_program(const ImageUnderCheck& in) {
    std::string expected = "the built-in SoloImage or NormalImage";
    if (in.master.built_in != MasterVariant::unknown) {
        return passed(std::move(expected), master_name(in.master.built_in));
    }
    return {CheckStatus::noted, std::move(expected), "another program"};
}

CheckOutcome io_window(const ImageUnderCheck& in) {
    return erased_range(in.image, binary_offset::master_image + master_offset::io_window,
                        binary_offset::master_image + master_offset::io_window_end);
}

// Computes the sum afresh over a copy of the master and compares it with the stored word, which is
// kept high byte first. A change to any byte in the summed ranges therefore needs the stored word
// updated too, or this check is likely to fail.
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
    CheckOutcome outcome = field_values(FieldId::master_speed, speed, format_text("%u", speed));
    // The clock rate is added only to a valid value: 3 is reported as "3 (12 MHz)", but 5 as plain
    // "5", since a rate worked out from it would mean nothing.
    if (outcome.status == CheckStatus::passed) {
        outcome.found += format_text(" (%u MHz)", speed * kSpeedFactor);
    }
    return outcome;
}

CheckOutcome ssid_range(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned low = block.view().ssid_low();
    const unsigned high = block.view().ssid_high();
    std::string expected = "ssid_low up to ssid_high, both " + values_text(FieldId::ssid_low);
    std::string found = format_text("%u-%u", low, high);
    // Testing the upper bound on high alone is enough, because low is no greater than high. 2-9
    // passes, 9-2 fails on the order, and 2-16 fails on the limit.
    return low <= high && high <= kMaxSsid ? passed(std::move(expected), std::move(found))
                                           : failed(std::move(expected), std::move(found));
}

CheckOutcome compress(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned value = block.view().compress();
    // Only 0 and 1 pass; any other non-zero byte is a failure rather than another way to say yes.
    return field_values(FieldId::compress, value, format_text("%u", value));
}

CheckOutcome infobox_timeout(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const unsigned minutes = block.view().infobox_timeout();
    return field_values(FieldId::infobox_timeout, minutes, format_text("%u", minutes));
}

// Stops at the first channel whose stored rate is out of range. The stored unit is 100 baud, so
// 9600 baud is 96, and a raw 9600 in the field fails because it exceeds 1152.
CheckOutcome channel_baud(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const FieldValues& valid = config_field(FieldId::channel_baud).valid;
    std::string expected =
        format_text("%u to %u (hundreds of baud), or %d for a channel not defined", valid.low,
                    valid.high, valid.other);
    std::size_t defined = 0;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const unsigned baud = block.view().channel_baud(ch);
        // 0 lies below kMinBaud, so it must be let through by itself as the mark of a channel that
        // is not defined.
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
    // The permitted bits depend on the master, so the same flags may pass for one layout and fail
    // for the other.
    const std::uint16_t letters = mode_letter_mask(in.solo());
    std::string expected = format_text(
        "0x%04X without a baud rate; with one, only the bits of %s%s", kChannelUndefined,
        mode_letters_text(letters).c_str(), in.solo() ? ", channel 0 never" : "");
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const std::uint16_t flags = block.view().channel_flags(ch);
        const bool has_baud = block.view().channel_baud(ch) != 0;
        // With a baud rate, no bit outside the letters may be set, and on a solo master channel 0
        // may not have a rate at all. Without one, the flags must equal kChannelUndefined exactly:
        // a letter bit left beside it fails, and so does 0.
        const bool valid = has_baud ? (flags & ~letters) == 0 && !(in.solo() && ch == 0)
                                    : flags == kChannelUndefined;
        if (!valid) {
            return failed(std::move(expected), format_text("channel %zu: 0x%04X %s a baud rate", ch,
                                                           flags, has_baud ? "with" : "without"));
        }
    }
    return passed(std::move(expected), "every channel");
}

// Checks that every used link row leads somewhere: straight to a port, or by way of another row
// that is itself in use. A solo master has no port 0 to route to, which is why both the expected
// text and the test start at 1 for it.
CheckOutcome link_routes(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    const ConfigBlock view = block.view();
    std::string expected = format_text("port %d to %d, or 0x%02X + a used row", in.solo() ? 1 : 0,
                                       kLastChannel, kRouteViaRow);
    std::size_t used = 0;
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = view.link(row);
        // The remaining bytes of a free row are not looked at, so leftovers in it cause no
        // failure.
        if (entry.is_free()) {
            continue;
        }
        ++used;
        const std::uint8_t route = entry.route();
        // Without the flag bit the rest is a row number, so a flagged 3 names row 3. The value has
        // a meaning only when the flag is set; for a direct port the test below uses route itself.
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

// Tests the parameter code of each used row against the link parameter table. The expected text is
// built from the same table, so a row added there is both accepted and listed here.
CheckOutcome link_parameters(const ImageUnderCheck& in) {
    BlockCopy block(in.image);
    std::string expected = "0, or a code of " + link_characters_text();
    std::size_t used = 0;
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.view().link(row);
        if (entry.is_free()) {
            continue;
        }
        ++used;
        const std::uint8_t code = entry.link_param();
        // 0 is accepted without a look-up; every other code has to be found in the table.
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
    // Given both ends of both ranges, std::equal returns false for programs of different length
    // and does not read past the shorter one.
    if (std::equal(program.begin(), program.end(), built_in.begin(), built_in.end())) {
        // A match has the same text on both sides, so expected is copied twice rather than moved.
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

// A region without an address of its own (a program wherever it lies), or one of a single byte.
inline constexpr std::size_t kNoAddress = ~std::size_t{0};

// One row of the check table. run is a plain function pointer, so a check carries no state and
// learns everything from the ImageUnderCheck it is handed.
struct ImageCheck {
    CheckId id;
    const char* region;
    std::size_t first; // image offset of the region's first byte, or kNoAddress
    std::size_t last;  // of its last byte, or kNoAddress where the region names one address
    CheckOutcome (*run)(const ImageUnderCheck&);
};

// Turns an offset within the master into an offset within the whole image. The master starts at
// 0x8000, so its offset 0x0E becomes 0x800E.
constexpr std::size_t in_image(std::size_t master_offset) {
    return binary_offset::master_image + master_offset;
}
// The configuration block is the first thing in the master, so a field's offset in the block is
// its offset in the master too.
constexpr std::size_t in_block(FieldId id) {
    return in_image(config_field(id).offset);
}

// The check of a whole region of the program memory, named and placed as the region is.
constexpr ImageCheck region_check(CheckId id, BinaryRegionId region,
                                  CheckOutcome (*run)(const ImageUnderCheck&)) {
    const BinaryRegion& r = binary_region(region);
    // The region's end is one past its last byte, while a row stores the last byte itself, hence
    // the 1 taken off.
    return {id, r.name, r.first, r.end - 1, run};
}

// The order of the rows is the order of the findings and so of the report. A new check needs its
// own CheckId, because find_check returns only the first finding with a given id.
constexpr ImageCheck kImageChecks[] = {
    region_check(CheckId::ax25_records, BinaryRegionId::ax25_card_program, ax25_records),
    region_check(CheckId::terminal_records, BinaryRegionId::terminal_card_program,
                 terminal_records),
    region_check(CheckId::fill, BinaryRegionId::fill, fill),
    region_check(CheckId::channel_mode_table, BinaryRegionId::channel_mode_table,
                 channel_mode_table),
    {CheckId::config_area, "configuration area", binary_offset::master_image, kNoAddress,
     config_area},
    region_check(CheckId::master_program, BinaryRegionId::master_program, master_program),
    {CheckId::io_window, "I/O window", in_image(master_offset::io_window),
     in_image(master_offset::io_window_end) - 1, io_window},
    {CheckId::image_checksum, "image_checksum", in_image(master_offset::image_checksum), kNoAddress,
     image_checksum},
    {CheckId::master_speed, "ConfigBlock master_speed", in_block(FieldId::master_speed), kNoAddress,
     master_speed},
    {CheckId::ssid_range, "ConfigBlock ssid_low and ssid_high", in_block(FieldId::ssid_low),
     kNoAddress, ssid_range},
    {CheckId::compress, "ConfigBlock compress", in_block(FieldId::compress), kNoAddress, compress},
    {CheckId::infobox_timeout, "ConfigBlock infobox_timeout", in_block(FieldId::infobox_timeout),
     kNoAddress, infobox_timeout},
    {CheckId::channel_baud, "ConfigBlock channel_baud", in_block(FieldId::channel_baud), kNoAddress,
     channel_baud},
    {CheckId::channel_flags, "ConfigBlock channel_flags", in_block(FieldId::channel_flags),
     kNoAddress, channel_flags},
    {CheckId::link_routes, "ConfigBlock link routes", in_block(FieldId::links), kNoAddress,
     link_routes},
    {CheckId::link_parameters, "ConfigBlock link parameters", in_block(FieldId::links), kNoAddress,
     link_parameters},
    {CheckId::ax25_identity, payload_name(PayloadId::ax25_card_program), kNoAddress, kNoAddress,
     ax25_identity},
    {CheckId::terminal_identity, payload_name(PayloadId::terminal_card_program), kNoAddress,
     kNoAddress, terminal_identity},
};

// "fill at 0x7944-0x7FEF", "ConfigBlock compress at 0x800E", "Ax25CardProgram".
std::string region_text(const ImageCheck& check) {
    std::string text = check.region;
    // An address range is written only if the row has both offsets; a row with just the first
    // names a single address, and one with neither shows its name alone.
    if (check.first != kNoAddress) {
        text += format_text(" at 0x%04zX", check.first);
    }
    if (check.last != kNoAddress) {
        text += format_text("-0x%04zX", check.last);
    }
    return text;
}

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

// An empty size stands for a file longer than the image whose exact length is not given. It
// compares unequal to any number, so it fails and is worded as "more than 65536 bytes".
CheckFinding check_file_size(std::optional<std::uintmax_t> size) {
    const bool image_sized = size == kBinaryImageSize;
    std::string found = size ? format_text("%ju bytes", *size)
                             : format_text("more than %zu bytes", kBinaryImageSize);
    return {CheckId::file_size, image_sized ? CheckStatus::passed : CheckStatus::failed,
            "file size", format_text("%zu bytes", kBinaryImageSize), std::move(found)};
}

// Gives exactly one finding for each table row, passed ones included, so a caller can look up any
// of these checks by its id.
std::vector<CheckFinding> check_image(const BinaryImage& image, const MasterIdentity& master) {
    const ImageUnderCheck in{image, master};
    std::vector<CheckFinding> findings;
    for (const ImageCheck& check : kImageChecks) {
        CheckOutcome outcome = check.run(in);
        findings.push_back({check.id, outcome.status, region_text(check),
                            std::move(outcome.expected), std::move(outcome.found)});
    }
    return findings;
}

// Returns the first finding with this id, or null when there is none. The pointer leads into
// findings, so it is valid only as long as that vector lives and is not changed in a way that
// moves its elements.
const CheckFinding* find_check(const std::vector<CheckFinding>& findings, CheckId id) {
    const auto hit = std::find_if(findings.begin(), findings.end(),
                                  [id](const CheckFinding& f) { return f.id == id; });
    return hit == findings.end() ? nullptr : &*hit;
}

// Notes do not count as failures, so an image with another master or card program can still get
// through; an empty list gives false.
bool any_failed(const std::vector<CheckFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.status == CheckStatus::failed; });
}

std::string render_findings(const std::vector<CheckFinding>& findings) {
    std::string text = "Checks:\n";
    std::size_t failures = 0;
    for (const CheckFinding& f : findings) {
        // The status is padded to seven characters, one more than "FAILED", so the regions line up
        // in a column.
        text += format_text("    %-7s%s: expected %s, found %s\n", status_word(f.status),
                            f.region.c_str(), f.expected.c_str(), f.found.c_str());
        failures += f.status == CheckStatus::failed ? 1 : 0;
    }
    // Only failures are counted, so a list with notes in it still ends in "All checks passed".
    text += failures == 0 ? std::string("All checks passed\n")
                          : format_text("%zu check(s) failed\n", failures);
    return text;
}

} // namespace rezed
