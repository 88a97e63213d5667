#include "tests/support/block_cases.h"

#include <gtest/gtest.h>

namespace rezed {
namespace {

using test::check_line_cases;
using test::error_at;
using test::kRange;
using test::kSsidRange;
using test::kSyntax;
using test::LineCase;
using test::Master;
using test::Patch;

// These three texts belong to the mode letters s, y and c, in that order; a case wraps them in
// error_at to add the line number.
const char* const kSync = "Sync mode only with solomaster";
const char* const kAutoSysop = "Auto sysop mode only with solomaster";
const char* const kAutoCrc = "Auto CRC mode only with solomaster";

// channel_flags[ch], stored low byte first.
Patch flags(std::size_t ch, std::uint8_t low, std::uint8_t high) {
    // Two bytes per channel from offset 56, so channel 1 lies at 58. The arguments come in stored
    // order, low byte first, the reverse of baud().
    return {56 + 2 * ch, {low, high}};
}
// channel_baud[ch] in hundreds, stored high byte first.
Patch baud(std::size_t ch, std::uint8_t high, std::uint8_t low) {
    // Two bytes per channel from offset 88, directly behind the flags of channel 15 at 86 and 87.
    // For 115200 baud the word is 1152 = 0x0480, passed as 0x04, 0x80.
    return {88 + 2 * ch, {high, low}};
}
// channel_ssid[ch].
Patch ssid(std::size_t ch, std::uint8_t value) {
    // One byte per channel, so the sixteen entries fill offsets 24 to 39 and end where channel_txd
    // begins.
    return {24 + ch, {value}};
}
// channel_txd[ch].
Patch txd(std::size_t ch, std::uint8_t value) {
    return {40 + ch, {value}};
}

// All digits of the mode text are joined into one number with the zeros dropped, wherever they
// stand: "1200 d 3" gives 123 = 0x7B and "1050" gives 15. The result 3 is accepted and 2 refused;
// at the other end 1152 passes and 1536 does not. The test must look at the full number, since
// 65548 cut to 16 bits would be 12 and pass as 1200 baud.
TEST(ModeCommand, TakesTheBaudRateFromTheDigitsWithoutZeros) {
    const LineCase cases[] = {
        {"1200", {"MODE 1 1200"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0C)}},
        {"in hundreds", {"MODE 1 12"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0C)}},
        {"extra zeros", {"MODE 1 120000"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0C)}},
        {"inner zero lost", {"MODE 1 1050"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0F)}},
        {"slowest", {"MODE 1 300"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x03)}},
        {"fastest", {"MODE 15 115200"}, "", {flags(15, 0x00, 0x00), baud(15, 0x04, 0x80)}},
        {"digits behind letters and blanks",
         {"MODE 1 1200 d 3"},
         "",
         {flags(1, 0x00, 0x10), baud(1, 0x00, 0x7B)}}, // 123, letter d
        {"digits anywhere", {"MODE 1 d1200"}, "", {flags(1, 0x00, 0x10), baud(1, 0x00, 0x0C)}},
        {"other characters ignored",
         {"MODE 1 12e+?"},
         "",
         {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0C)}},
        {"too slow", {"MODE 1 200"}, error_at(1, kRange)},
        {"too fast", {"MODE 1 153600"}, error_at(1, kRange)},
        {"would wrap to 12 in 16 bits", {"MODE 1 65548"}, error_at(1, kRange)},
        {"forty digits", {"MODE 1 " + std::string(40, '9')}, error_at(1, kRange)},
        {"no digits", {"MODE 2 dr"}, error_at(1, kRange)},
        {"no mode text", {"MODE 2"}, error_at(1, kRange)},
        {"second line replaces both words",
         {"MODE 3 1200 d", "MODE 3 2400"},
         "",
         {flags(3, 0x00, 0x00), baud(3, 0x00, 0x18)}},
        {"comment ends the text",
         {"MODE 1 1200 t ;s 3"},
         "",
         {flags(1, 0x00, 0x20), baud(1, 0x00, 0x0C)}},
        {"comment glued on", {"MODE 1 1200*d"}, "", {flags(1, 0x00, 0x00), baud(1, 0x00, 0x0C)}},
    };
    check_line_cases(cases);
}

// A refused channel ends the command with a single error: the letters s, y and c behind channel 16
// draw no complaints of their own. Channel 0 is valid with the normal master and out of range with
// the solomaster. 4294967297 is 2^32 + 1, so a 32-bit reading would mistake it for channel 1. A
// sign or letter in front is a syntax error, whereas text glued behind the digits is tolerated.
TEST(ModeCommand, ChecksTheChannelBeforeTheModeText) {
    const LineCase cases[] = {
        {"channel 0, normal master",
         {"MODE 0 1200"},
         "",
         {flags(0, 0x00, 0x00), baud(0, 0x00, 0x0C)}},
        {"channel 0, solomaster", {"SOLO", "MODE 0 1200 s"}, error_at(2, kRange), {}, Master::solo},
        {"channel 16", {"MODE 16 1200"}, error_at(1, kRange)},
        {"channel 256", {"MODE 256 1200"}, error_at(1, kRange)},
        {"channel wraps to 1 in 32 bits", {"MODE 4294967297 1200"}, error_at(1, kRange)},
        {"refused channel hides the letters", {"MODE 16 1200 syc"}, error_at(1, kRange)},
        {"channel a letter", {"MODE x 1200"}, error_at(1, kSyntax)},
        {"channel negative", {"MODE -1 1200"}, error_at(1, kSyntax)},
        {"channel missing", {"MODE"}, error_at(1, kSyntax)},
        {"text behind the channel digits",
         {"MO 3x 1200"},
         "",
         {flags(3, 0x00, 0x00), baud(3, 0x00, 0x0C)}},
    };
    check_line_cases(cases);
}

// Bits of several letters add up in the same word: "DR" gives 0x10 + 0x40 = 0x50 in the high byte.
// In "sync" the s and y make 0x04 + 0x02 = 0x06 in the low byte, c makes 0x01 in the high byte,
// and n sets nothing and raises no error.
TEST(ModeCommand, SetsOneBitPerLetter) {
    const LineCase cases[] = {
        {"d", {"MODE 1 1200 d"}, "", {flags(1, 0x00, 0x10), baud(1, 0x00, 0x0C)}},
        {"r", {"MODE 1 1200 r"}, "", {flags(1, 0x00, 0x40), baud(1, 0x00, 0x0C)}},
        {"t", {"MODE 1 1200 t"}, "", {flags(1, 0x00, 0x20), baud(1, 0x00, 0x0C)}},
        {"z", {"MODE 1 1200 z"}, "", {flags(1, 0x00, 0x08), baud(1, 0x00, 0x0C)}},
        {"u", {"MODE 1 1200 u"}, "", {flags(1, 0x00, 0x02), baud(1, 0x00, 0x0C)}},
        {"m", {"MODE 1 1200 m"}, "", {flags(1, 0x00, 0x04), baud(1, 0x00, 0x0C)}},
        {"either case", {"MODE 1 9600 DR"}, "", {flags(1, 0x00, 0x50), baud(1, 0x00, 0x60)}},
        {"s, solomaster",
         {"SOLO", "MODE 1 1200 s"},
         "",
         {flags(1, 0x04, 0x00), baud(1, 0x00, 0x0C)},
         Master::solo},
        {"y, solomaster",
         {"SOLO", "MODE 1 1200 Y"},
         "",
         {flags(1, 0x02, 0x00), baud(1, 0x00, 0x0C)},
         Master::solo},
        {"c, solomaster",
         {"SOLO", "MODE 1 1200 c"},
         "",
         {flags(1, 0x00, 0x01), baud(1, 0x00, 0x0C)},
         Master::solo},
        {"sync, solomaster",
         {"SOLO", "MODE 2 1200 sync"},
         "",
         {flags(2, 0x06, 0x01), baud(2, 0x00, 0x0C)},
         Master::solo},
    };
    check_line_cases(cases);
}

// A refused letter costs its own bit and one error per occurrence, but the rest of the line still
// counts: "dSs" reports twice and keeps 0x10 for d. Letter errors come before the range error of
// the baud rate, and with that range error no patch is expected at all.
TEST(ModeCommand, RefusesSolomasterLettersOneByOneAndStillWrites) {
    const LineCase cases[] = {
        {"sync",
         {"MODE 2 1200 sync"},
         error_at(1, kSync) + error_at(1, kAutoSysop) + error_at(1, kAutoCrc),
         {flags(2, 0x00, 0x00), baud(2, 0x00, 0x0C)}},
        {"every occurrence",
         {"MODE 2 1200 dSs"},
         error_at(1, kSync) + error_at(1, kSync),
         {flags(2, 0x00, 0x10), baud(2, 0x00, 0x0C)}},
        {"then out of range", {"MODE 2 20 c"}, error_at(1, kAutoCrc) + error_at(1, kRange)},
    };
    check_line_cases(cases);
}

// An SSID belongs to one channel at a time: assigning it first writes 99 over the channel that
// held it, then stores it in the new one. An invalid channel is no error here and leaves just the
// first half, which works as a way to remove an SSID. That first half also precedes the range
// test, so "s 255 2" turns all sixteen entries holding 255 into 99 and still reports an error.
// 4294967299 is 2^32 + 3 and must not be taken for SSID 3.
TEST(ParmsCommand, MovesAUserSsidFromChannelToChannel) {
    const LineCase cases[] = {
        {"one channel", {"PARMS s 3 1"}, "", {ssid(1, 3)}},
        {"whole word, capital", {"PARMS SSID 3 1"}, "", {ssid(1, 3)}},
        {"moved", {"PARMS s 3 1", "PARMS s 3 2"}, "", {ssid(1, 99), ssid(2, 3)}},
        {"replaced", {"PARMS s 3 1", "PARMS s 3 2", "P s 4 2"}, "", {ssid(1, 99), ssid(2, 4)}},
        {"channel 16 only takes it away", {"PARMS s 3 1", "PARMS s 3 16"}, "", {ssid(1, 99)}},
        {"channel -1 only takes it away", {"PARMS s 3 1", "PARMS s 3 -1"}, "", {ssid(1, 99)}},
        {"channel wrapping to 2 only takes it away",
         {"PARMS s 3 1", "PARMS s 3 4294967298"},
         "",
         {ssid(1, 99)}},
        {"SSID wrapping to 3 takes nothing away",
         {"PARMS s 3 1", "PARMS s 4294967299 2"},
         error_at(2, kSsidRange),
         {ssid(1, 3)}},
        {"no channel is channel 0", {"PARMS s 5"}, "", {ssid(0, 5)}},
        {"channel 0 of the solomaster", {"SOLO", "PARMS s 5"}, "", {ssid(0, 5)}, Master::solo},
        {"outside the node's range",
         {"MYCALL qx3nod 4 9", "PARMS s 3 1"},
         error_at(2, kSsidRange),
         {{0, {'Q', 'X', '3', 'N', 'O', 'D', 0}}, {8, {4, 9}}}}, // mycall, ssid_low, ssid_high
        {"taken away before the range test",
         {"PARMS s 255 2"},
         error_at(1, kSsidRange),
         {{24, std::vector<std::uint8_t>(16, 99)}}}, // every unset channel_ssid held 255
        {"selector not a letter", {"PARMS 3 1"}, ""},
        {"nothing", {"PARMS"}, ""},
    };
    check_line_cases(cases);
}

// The delay takes 0 to 255 and a channel up to 15, while the timeout takes 0 or 60 to 255. The
// timeout uses no channel, yet one given as 17 is refused and 16 is let through. This check comes
// before the selector is judged, so an unknown selector with channel 17 gives a range error
// instead of a syntax error. Setting 60 and then 0 expects no patch because the byte is back at
// its starting value. The huge numbers are 2^32 away from valid ones: 4294967356 would wrap to 60.
TEST(ParmsCommand, SetsTxDelayAndInfoboxTimeout) {
    const LineCase cases[] = {
        {"tx delay", {"PARMS t 30 2"}, "", {txd(2, 30)}},
        {"tx delay, no channel", {"PARMS txd 30"}, "", {txd(0, 30)}},
        {"tx delay, no digits", {"PARMS t abc 2"}, "", {txd(2, 0)}},
        {"tx delay, largest", {"PARMS T 255 15"}, "", {txd(15, 255)}},
        {"tx delay 256", {"PARMS t 256 2"}, error_at(1, kRange)},
        {"tx delay -1", {"PARMS t -1 2"}, error_at(1, kRange)},
        {"tx delay wraps to 1 in 32 bits", {"PARMS t -4294967295 2"}, error_at(1, kRange)},
        {"tx delay channel 16", {"PARMS t 30 16"}, error_at(1, kRange)},
        {"tx delay channel 17", {"PARMS t 30 17"}, error_at(1, kRange)},
        {"tx delay channel -1", {"PARMS t 30 -1"}, error_at(1, kRange)},
        {"tx delay channel wraps to 2", {"PARMS t 30 4294967298"}, error_at(1, kRange)},
        {"timeout 60", {"PARMS i 60"}, "", {{15, {60}}}}, // infobox_timeout
        {"timeout 255, channel 16 passes", {"PARMS info 255 16"}, "", {{15, {255}}}},
        {"timeout 0 again", {"PARMS i 60", "PARMS i 0"}, ""},
        {"timeout 1", {"PARMS i 1"}, error_at(1, kRange)},
        {"timeout 59", {"PARMS i 59"}, error_at(1, kRange)},
        {"timeout 256", {"PARMS i 256"}, error_at(1, kRange)},
        {"timeout wraps to 60", {"PARMS i 4294967356"}, error_at(1, kRange)},
        {"timeout, channel 17", {"PARMS i 60 17"}, error_at(1, kRange)},
        {"unknown selector", {"PARMS x 1 2"}, error_at(1, kSyntax)},
        {"unknown selector, channel 17", {"PARMS x 1 17"}, error_at(1, kRange)},
    };
    check_line_cases(cases);
}

// TERMINAL stores 1 and AX25 stores 0 for the channel, so the later command wins. The image
// patches stay empty in these cases; the last braces hold the program table. Channel 0 is refused
// here, although MODE accepts it with the normal master.
TEST(CardProgramCommands, ChooseTheProgramOfChannelsOneToFifteen) {
    const LineCase cases[] = {
        {"terminal", {"TERMINAL 3"}, "", {}, Master::normal, {}, {{3, {1}}}},
        {"then AX25", {"TERMINAL 3", "AX25 3"}, "", {}, Master::normal, {}, {{3, {0}}}},
        {"abbreviations, both ends",
         {"t 1", "ax 15"},
         "",
         {},
         Master::normal,
         {},
         {{1, {1}}, {15, {0}}}},
        {"solomaster, same table", {"SOLO", "TERMINAL 3"}, "", {}, Master::solo, {}, {{3, {1}}}},
        {"channel 0", {"TERMINAL 0"}, error_at(1, kRange)},
        {"channel 16", {"TERMINAL 16"}, error_at(1, kRange)},
        {"AX25 channel 0", {"AX25 0"}, error_at(1, kRange)},
        {"channel wraps to 3 in 32 bits", {"TERMINAL 4294967299"}, error_at(1, kRange)},
        {"missing", {"TERMINAL"}, error_at(1, kSyntax)},
        {"negative", {"TERMINAL -2"}, error_at(1, kSyntax)},
        {"letter", {"AX25 x"}, error_at(1, kSyntax)},
    };
    check_line_cases(cases);
}

} // namespace
} // namespace rezed
