#include "compiler/channel_commands.h"

#include "compiler/digit_argument.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/strict_checks.h"
#include "image/config_limits.h"
#include "image/mode_letter_mask.h"
#include "image/mode_letters.h"
#include "platform/text_format.h"

#include <algorithm>
#include <array>

namespace rezed {

namespace {

// PARMS t and i accept channel 16 before they look at the selector.
constexpr std::int64_t kParmsChannelLimit = 16;
constexpr std::int64_t kTxDelayMax = 255;

bool is_channel(std::int64_t n) {
    return n >= 0 && n <= kLastChannel;
}

// What the mode text of a MODE line gives: the baud value and the letter bits.
struct ModeText {
    std::uint32_t baud = 0;
    std::uint16_t flags = 0;
};

// Every zero is dropped, so 1200 and 12 both give 12 hundred baud. The value
// stops growing just past the largest rate: however many digits follow, it
// stays out of range and cannot overflow.
std::uint32_t add_baud_digit(std::uint32_t baud, char digit) {
    if (digit == '0') {
        return baud;
    }
    return std::min(baud * 10 + static_cast<std::uint32_t>(digit - '0'),
                    std::uint32_t{kMaxBaud} + 1);
}

// What each byte is in a mode text, for all 256 of them: MODE looks every character up once
// instead of testing it against the end marks, the digits and the letters in turn. Derived from
// mode_letters when the program is built; letters count in either case.
constexpr std::uint8_t kModeIgnored = 0;
constexpr std::uint8_t kModeTextEnd = 1; // the NUL, or a comment
constexpr std::uint8_t kModeDigit = 2;
constexpr std::uint8_t kModeLetterFirst = 3; // then one more for each row of mode_letters
constexpr std::array<std::uint8_t, 256> mode_text_bytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c) {
        const char ch = static_cast<char>(c);
        if (ch == '\0' || ch == '*' || ch == ';') {
            bytes[c] = kModeTextEnd;
        } else if (is_digit(ch)) {
            bytes[c] = kModeDigit;
        } else if (const std::uint8_t row =
                       mode_letter_rows[static_cast<unsigned char>(to_lower_ascii(ch))];
                   row != 0) {
            bytes[c] = static_cast<std::uint8_t>(kModeLetterFirst + row - 1);
        } else {
            bytes[c] = kModeIgnored;
        }
    }
    return bytes;
}();

// Where the digits of a mode text stand, for the strict rules.
struct ModeDigits {
    const char* first = nullptr;     // the first digit
    const char* first_end = nullptr; // behind the run of digits it begins
    const char* apart = nullptr;     // the first digit but 0 behind that run
};

void note_digit(ModeDigits& digits, const char* at) {
    if (digits.first == nullptr) {
        digits.first = at;
        digits.first_end = at + 1;
    } else if (digits.first_end == at) {
        ++digits.first_end;
    } else if (digits.apart == nullptr && *at != '0') {
        digits.apart = at;
    }
}

// Reads the mode text up to the end of the line or a comment. Letters that
// only the solomaster knows are refused one by one, and the scan goes on. Checking the strict
// rules, it also notes where the digits stand and reports the characters that mean nothing;
// the scan without them is built apart, so that it pays nothing for them.
template <bool kStrict>
ModeText scan_mode_text(CompileState& state, const char* text, ModeDigits& digits) {
    const bool solo = solo_image_current(state);
    ModeText mode;
    for (;; ++text) {
        const std::uint8_t what = mode_text_bytes[static_cast<unsigned char>(*text)];
        if (what == kModeTextEnd) {
            break;
        }
        if (what == kModeDigit) {
            mode.baud = add_baud_digit(mode.baud, *text);
            if constexpr (kStrict) {
                note_digit(digits, text);
            }
        } else if (kStrict && what == kModeIgnored && !is_blank(*text)) {
            strict_mode_character(state, text);
        } else if (what >= kModeLetterFirst) {
            const ModeLetter& letter = mode_letters[what - kModeLetterFirst];
            if (letter.refusal != nullptr && !solo) {
                line_error_char(state, text, letter.refusal);
            } else {
                mode.flags |= letter.bit;
            }
        }
    }
    return mode;
}

// The scan that reports the letters this master refuses: only a mode text that holds one comes
// here.
[[gnu::noinline, gnu::cold]] ModeText scan_mode_text_refusing(CompileState& state,
                                                              const char* text) {
    ModeDigits unused;
    return scan_mode_text<false>(state, text, unused);
}

// One step of the scan without the strict rules for every byte, packed in a word: a letter's
// bit (refused or not), a digit's value, how far the digits kept so far move to make room for it
// (4 bits for a digit but the zero, which is dropped; none for any other byte), and whether the
// text ends there. The step takes no branch on what the byte is: the digits, letters and blanks
// of mode texts follow each other in no order that a branch could learn.
constexpr std::uint32_t kStepDigitShift = 16;
constexpr std::uint32_t kStepRoomShift = 20;
constexpr std::uint32_t kDigitBits = 4;
constexpr std::uint32_t kStepEnd = std::uint32_t{1} << 24;
constexpr std::array<std::uint32_t, 256> mode_text_steps = [] {
    std::array<std::uint32_t, 256> steps{};
    for (std::size_t c = 0; c < steps.size(); ++c) {
        const std::uint8_t what = mode_text_bytes[c];
        if (what == kModeTextEnd) {
            steps[c] = kStepEnd;
        } else if (what == kModeDigit && c != '0') {
            steps[c] = static_cast<std::uint32_t>(c - '0') << kStepDigitShift |
                       kDigitBits << kStepRoomShift;
        } else if (what >= kModeLetterFirst) {
            steps[c] = mode_letters[what - kModeLetterFirst].bit;
        }
    }
    return steps;
}();

// How many digits the largest rate has: more digits but zeros than that are out of range.
constexpr std::uint32_t kRateDigits = [] {
    std::uint32_t count = 0;
    for (std::uint32_t rest = kMaxBaud; rest != 0; rest /= 10) {
        ++count;
    }
    return count;
}();
static_assert(kRateDigits * kDigitBits <= 64);

// The mode text as scan_mode_text<false> gives it, read without a branch on each byte. A letter
// that this master refuses sends the text to that scan again, which reports it. The digits but
// the zeros are kept four bits each, the last lowest, and made a number once at the end: a
// shift and an OR a byte, where growing the number itself would multiply at every one. Out of
// line and on a boundary of the instruction fetch's 64-byte blocks: inlined, MODE's speed changed
// by a twentieth with where any change elsewhere placed the handler.
[[gnu::noinline, gnu::aligned(64)]] ModeText scan_mode_text_quickly(CompileState& state,
                                                                   const char* const text_start) {
    const char* text = text_start;
    std::uint64_t digits = 0;
    std::uint32_t digit_bits = 0;
    std::uint32_t flags = 0;
    for (std::uint32_t step = mode_text_steps[static_cast<unsigned char>(*text)];
         (step & kStepEnd) == 0; step = mode_text_steps[static_cast<unsigned char>(*++text)]) {
        flags |= step;
        const std::uint32_t room = (step >> kStepRoomShift) & 0xF;
        digits = digits << room | ((step >> kStepDigitShift) & 0xF);
        digit_bits += room;
    }
    std::uint32_t baud = kMaxBaud + 1;
    if (digit_bits <= kRateDigits * kDigitBits) {
        baud = 0;
        for (std::uint32_t shift = kRateDigits * kDigitBits; shift != 0;) {
            shift -= kDigitBits;
            baud = baud * 10 + static_cast<std::uint32_t>((digits >> shift) & 0xF);
        }
        baud = std::min(baud, std::uint32_t{kMaxBaud} + 1);
    }
    const auto letters = static_cast<std::uint16_t>(flags);
    // The master first: it is the same for every line, the letters are not.
    if (!solo_image_current(state) && (letters & ~mode_letter_mask(false)) != 0) [[unlikely]] {
        return scan_mode_text_refusing(state, text_start);
    }
    return ModeText{baud, letters};
}

// The scan with the strict rules, kept out of MODE's handler, which stays as small as it was.
[[gnu::noinline, gnu::cold]] ModeText scan_mode_text_strictly(CompileState& state,
                                                              const char* text,
                                                              ModeDigits& digits) {
    return scan_mode_text<true>(state, text, digits);
}

// The strict rules' note of a channel's setting given anew, out of line like every strict check
// here: the handlers that all lines pass through stay as small as they are without them.
[[gnu::noinline, gnu::cold]] void strict_channel_replacing(CompileState& state,
                                                           std::int64_t& last_line, bool differs,
                                                           std::size_t ch, const char* what) {
    strict_replacing(state, last_line, differs, format_text("channel %zu's %s", ch, what).c_str());
}

[[gnu::noinline, gnu::cold]] void strict_ssid_takings(CompileState& state, std::int64_t ssid,
                                                      std::int64_t channel, const char* ssid_at) {
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        if (state.current_block.channel_ssid(ch) == ssid &&
            static_cast<std::int64_t>(ch) != channel) {
            strict_ssid_taken(state, ssid_at, ssid, ch);
        }
    }
}

// PARMS s: gives the SSID to one channel, after taking it away from every
// channel that held it, so that no two channels answer on the same SSID.
void set_user_ssid(CompileState& state, std::int64_t ssid, std::int64_t channel,
                   const char* ssid_at, const char* channel_at) {
    const ConfigBlock block = state.current_block;
    if (strict_on(state) && ssid < kNoUserSsidFrom) [[unlikely]] {
        strict_ssid_takings(state, ssid, channel, ssid_at);
    }
    // Every channel is rewritten, the SSID's holders or not: which channel holds it follows no
    // order that a branch could learn, and the sixteen bytes are compared side by side.
    if (ssid >= 0 && ssid <= 0xFF) {
        const auto taken = static_cast<std::uint8_t>(ssid);
        for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
            const std::uint8_t old = block.channel_ssid(ch);
            block.set_channel_ssid(ch, old == taken ? kSsidTakenAway : old);
        }
    }
    if (!is_channel(channel)) {
        if (strict_on(state)) [[unlikely]] {
            strict_ssid_only_taken(state, channel_at, ssid, channel);
        }
        return;
    }
    if (ssid < block.ssid_low() || ssid > block.ssid_high()) {
        ssid_range_error_at(state, ssid_at,
                            notes_shown(state) ? format_text("the node's SSIDs are %u to %u",
                                                             unsigned{block.ssid_low()},
                                                             unsigned{block.ssid_high()})
                                               : "");
        return;
    }
    const auto ch = static_cast<std::size_t>(channel);
    if (strict_on(state)) [[unlikely]] {
        const std::uint8_t old = block.channel_ssid(ch);
        strict_channel_replacing(state, state.strict_memory.user_ssid[ch],
                                 old < kNoUserSsidFrom && old != ssid, ch, "user SSID");
    }
    block.set_channel_ssid(ch, static_cast<std::uint8_t>(ssid));
}

void set_infobox_timeout(CompileState& state, std::int64_t minutes, const char* at) {
    if (minutes != 0 && (minutes < kMinInfoboxTimeout || minutes > kMaxInfoboxTimeout)) {
        range_error_at(state, at, kMinInfoboxTimeout, kMaxInfoboxTimeout,
                       "the infobox timeout is 0 (none) or %lld to %lld minutes");
        return;
    }
    if (strict_on(state)) [[unlikely]] {
        strict_replacing(state, state.strict_memory.infobox,
                         state.current_block.infobox_timeout() != minutes, "the infobox timeout");
    }
    state.current_block.set_infobox_timeout(static_cast<std::uint8_t>(minutes));
}

void set_tx_delay(CompileState& state, std::int64_t delay, std::int64_t channel,
                  const char* delay_at, const char* channel_at) {
    if (delay < 0 || delay > kTxDelayMax) {
        range_error_at(state, delay_at, 0, kTxDelayMax, "TX delays are %lld to %lld");
        return;
    }
    if (channel == kParmsChannelLimit) {
        range_error_at(state, channel_at, 0, kLastChannel, "channels are %lld to %lld");
        return;
    }
    const auto ch = static_cast<std::size_t>(channel);
    if (strict_on(state)) [[unlikely]] {
        strict_channel_replacing(state, state.strict_memory.txd[ch],
                                 state.current_block.channel_txd(ch) != delay, ch, "TX delay");
    }
    state.current_block.set_channel_txd(ch, static_cast<std::uint8_t>(delay));
}

[[gnu::noinline, gnu::cold]] void strict_card_program(CompileState& state, const char* line,
                                                      std::size_t ch, std::uint8_t program) {
    strict_number_tail(state, line);
    const char* rest = line;
    skip_word(rest);
    strict_rest(state, rest, program == kCardTerminal ? "TERMINAL" : "AX25");
    strict_channel_replacing(state, state.strict_memory.card[ch],
                             state.images->channel_mode_table[ch] != program, ch, "card program");
}

// TERMINAL and AX25: which program the channel's card gets. Channel 0 is the
// master's own and has no card.
void choose_card_program(CompileState& state, const char* line, std::uint8_t program) {
    skip_word_short_blanks(line);
    // Taken for the quick read of one or two digits that only a taking caller gets; nothing goes
    // on from behind them.
    const char* digits_end = line;
    if (const auto channel = take_digit_argument_in(state, digits_end, 1, kLastChannel,
                                                    "card channels are %lld to %lld")) {
        const auto ch = static_cast<std::size_t>(*channel);
        if (strict_on(state)) [[unlikely]] {
            strict_card_program(state, line, ch, program);
        }
        state.images->channel_mode_table[ch] = program;
    }
}

[[gnu::noinline, gnu::cold]] void strict_mode(CompileState& state, const char* channel_word,
                                              const ModeDigits& digits, ModeText mode,
                                              std::size_t ch) {
    strict_number_tail(state, channel_word);
    strict_mode_rate(state, digits.first, digits.first_end, digits.apart, mode.baud);
    const ConfigBlock block = state.current_block;
    strict_channel_replacing(state, state.strict_memory.mode[ch],
                             block.channel_flags(ch) != mode.flags ||
                                 block.channel_baud(ch) != mode.baud,
                             ch, "rate and mode letters");
}

} // namespace

void mode_command(CompileState& state, const char* line) {
    skip_word(line);
    const char* const channel_word = line;
    const std::optional<std::int64_t> channel =
        take_digit_argument_in(state, line, 0, kLastChannel, "channels are %lld to %lld");
    if (!channel) {
        return;
    }
    // The solomaster has no channel 0.
    if (*channel == 0 && solo_image_current(state)) {
        range_error_at(state, channel_word, 1, kLastChannel,
                       "the solomaster's channels are %lld to %lld");
        return;
    }
    skip_word(line);
    ModeDigits digits;
    const ModeText mode = strict_on(state) ? scan_mode_text_strictly(state, line, digits)
                                           : scan_mode_text_quickly(state, line);
    if (mode.baud < kMinBaud || mode.baud > kMaxBaud) {
        range_error_at(state, line, std::int64_t{kMinBaud} * kBaudUnit,
                       std::int64_t{kMaxBaud} * kBaudUnit, "rates are %lld to %lld baud");
        return;
    }
    const auto ch = static_cast<std::size_t>(*channel);
    if (strict_on(state)) [[unlikely]] {
        strict_mode(state, channel_word, digits, mode, ch);
    }
    state.current_block.set_channel_flags(ch, mode.flags);
    state.current_block.set_channel_baud(ch, static_cast<std::uint16_t>(mode.baud));
    state.written_by.channel[ch] = state.physical_line;
}

void parms_command(CompileState& state, const char* line) {
    skip_word(line);
    if (!is_letter(*line)) {
        if (strict_on(state)) [[unlikely]] {
            strict_parms_ignored(state, line);
        }
        return;
    }
    const char* const selector_at = line;
    const char selector = to_lower_ascii(*line);
    skip_word(line);
    const char* const first_at = line;
    const std::int64_t first = read_exact_number(line);
    skip_word(line);
    const char* const second_at = line;
    // Mostly a channel, of one digit or two, and the line's last word: nothing goes on from
    // behind it.
    const char* second_end = line;
    const std::int64_t second =
        is_digit(*line) ? take_short_digits(second_end) : read_exact_number(line);
    if (strict_on(state)) [[unlikely]] {
        strict_parms(state, selector, selector_at, first_at, second_at);
    }
    if (selector == 's') {
        set_user_ssid(state, first, second, first_at, second_at);
        return;
    }
    if (second < 0 || second > kParmsChannelLimit) {
        range_error_at(state, second_at, 0, kLastChannel, "channels are %lld to %lld");
    } else if (selector == 'i') {
        set_infobox_timeout(state, first, first_at);
    } else if (selector == 't') {
        set_tx_delay(state, first, second, first_at, second_at);
    } else {
        syntax_error_at(state, selector_at);
    }
}

void terminal_command(CompileState& state, const char* line) {
    choose_card_program(state, line, kCardTerminal);
}

void ax25_command(CompileState& state, const char* line) {
    choose_card_program(state, line, kCardAx25);
}

} // namespace rezed
