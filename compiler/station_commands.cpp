#include "compiler/station_commands.h"

#include "compiler/digit_argument.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/strict_checks.h"
#include "image/config_limits.h"
#include "platform/text_format.h"

#include <string>

#include <algorithm>
#include <utility>

namespace rezed {

namespace {

constexpr std::int64_t kSysopNumberMax = config_field(FieldId::sysop_number).valid.high;
constexpr std::int64_t kIoBitMax = 15;

// The master's clock is 4, 8, 12 or 16 MHz; the block holds it in steps of 4.
bool is_master_clock(std::int64_t mhz) {
    return mhz % kSpeedFactor == 0 && mhz >= kSpeedFactor &&
           mhz <= std::int64_t{kSpeedFactor} * kMaxMasterSpeed;
}

// An SSID argument of MYCALL: the low four bits of its number, as the node
// has always taken it, or 0 when it does not begin with a digit.
std::uint8_t ssid_argument(const char* cursor) {
    return is_digit(*cursor) ? static_cast<std::uint8_t>(read_number(cursor) & 0x0F) : 0;
}

// The first channel whose user SSID (given by PARMS) lies outside low..high, or kChannelCount:
// the node answers only on the SSIDs of its own range.
std::size_t channel_outside_ssids(ConfigBlock block, std::uint8_t low, std::uint8_t high) {
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        const std::uint8_t ssid = block.channel_ssid(ch);
        if (ssid < kNoUserSsidFrom && (ssid < low || ssid > high)) {
            return ch;
        }
    }
    return kChannelCount;
}

// "the master clock is 4, 8, 12 or 16 MHz", from the block's steps.
[[gnu::cold]] std::string master_clock_note() {
    std::string note = "the master clock is";
    for (std::int64_t step = 1; step <= kMaxMasterSpeed; ++step) {
        note += step == 1 ? " " : step == kMaxMasterSpeed ? " or " : ", ";
        note += std::to_string(step * kSpeedFactor);
    }
    return note + " MHz";
}

// The words behind the one number of a command, and whether it replaces an earlier line's.
[[gnu::cold]] void check_number_strictly(CompileState& state, const char* number,
                                         const char* command, std::int64_t& last_line, bool differs,
                                         const char* what) {
    strict_number_tail(state, number);
    const char* rest = number;
    skip_word(rest);
    strict_rest(state, rest, command);
    strict_replacing(state, last_line, differs, what);
}

bool calls_differ(ConstCallFieldRef a, ConstCallFieldRef b) {
    return !std::equal(a.begin(), a.end(), b.begin());
}

} // namespace

void solo_command(CompileState& state, const char* line) {
    if (state.command_seen) {
        line_error(state, "SOLO must be first command in file");
    }
    skip_word(line);
    if (*line != '\0' && *line != '*' && *line != ';') {
        syntax_error_at(state, line);
    }
    // Switched even after an error, so that the later lines are still checked
    // against the solomaster they were written for.
    state.current_block = config_block_of(state.images->solo);
}

void speed_command(CompileState& state, const char* line) {
    skip_word_short_blanks(line);
    if (!is_digit(*line)) [[unlikely]] {
        syntax_error_at(state, line);
        return;
    }
    const char* digits = line;
    const std::int64_t mhz = take_short_digits(digits);
    if (!is_master_clock(mhz)) [[unlikely]] {
        range_error_noted(state, line, notes_shown(state) ? master_clock_note() : "");
        return;
    }
    const auto speed = static_cast<std::uint8_t>(mhz / kSpeedFactor);
    if (strict_on(state)) [[unlikely]] {
        check_number_strictly(state, line, "SPEED", state.strict_memory.speed,
                              state.current_block.master_speed() != speed, "the master clock");
    }
    state.current_block.set_master_speed(speed);
}

void mycall_command(CompileState& state, const char* line) {
    skip_word_short_blanks(line);
    if (!is_letter(*line) && !is_digit(*line)) {
        if (strict_on(state)) [[unlikely]] {
            strict_mycall_ignored(state, line);
        }
        return;
    }
    const char* const call_word = line;
    CallField call;
    line = parse_call(line, call);
    const char* const after_call = line;
    // The node's SSIDs are the range below; a suffix on its call means nothing.
    call[kCallSsidByte] = 0;
    skip_word_short_blanks(line);
    const char* const ssids = *line != '\0' ? line : nullptr;
    const char* const low_word = line;
    std::uint8_t low = ssid_argument(line);
    skip_word_short_blanks(line);
    const char* const high_word = line;
    std::uint8_t high = ssid_argument(line);
    if (low > high) {
        std::swap(low, high);
    }
    const ConfigBlock block = state.current_block;
    if (const std::size_t ch = channel_outside_ssids(block, low, high); ch != kChannelCount) {
        ssid_range_error_at(state, ssids,
                            notes_shown(state) ? format_text("channel %zu has the user SSID %u",
                                                             ch, unsigned{block.channel_ssid(ch)})
                                               : "");
        return;
    }
    if (strict_on(state)) [[unlikely]] {
        const char* rest = high_word;
        skip_word(rest);
        strict_mycall(state, call_word, after_call, low_word, high_word, rest);
        strict_replacing(state, state.strict_memory.mycall,
                         calls_differ(block.mycall(), call) || block.ssid_low() != low ||
                             block.ssid_high() != high,
                         "the node's call and SSIDs");
    }
    copy_call(block.mycall(), call);
    block.set_ssid_low(low);
    block.set_ssid_high(high);
    state.written_by.mycall = state.physical_line;
}

void mail_command(CompileState& state, const char* line) {
    skip_word_short_blanks(line);
    if (*line == '\0') {
        syntax_error_at(state, line);
        return;
    }
    if (!strict_on(state)) [[likely]] {
        // Read straight into the block: nothing can fail once the call is there.
        parse_call(line, state.current_block.mail_call());
        return;
    }
    CallField call;
    const char* const after_call = parse_call(line, call);
    const char* rest = line;
    skip_word(rest);
    strict_mail(state, line, after_call, rest);
    strict_replacing(state, state.strict_memory.mail,
                     calls_differ(state.current_block.mail_call(), call), "the mailbox call");
    copy_call(state.current_block.mail_call(), call);
}

void sysop_command(CompileState& state, const char* line) {
    skip_word_short_blanks(line);
    if (const auto number = digit_argument_in(state, line, 0, kSysopNumberMax,
                                              "the sysop number is %lld to %lld")) {
        if (strict_on(state)) [[unlikely]] {
            check_number_strictly(state, line, "SYSOP", state.strict_memory.sysop,
                                  state.current_block.sysop_number() != *number,
                                  "the sysop number");
        }
        state.current_block.set_sysop_number(static_cast<std::uint16_t>(*number));
    }
}

void io_command(CompileState& state, const char* line) {
    skip_word_short_blanks(line);
    const char* const bit_word = line;
    const std::optional<std::int64_t> bit =
        take_digit_argument_in(state, line, 0, kIoBitMax, "the outputs are bits %lld to %lld");
    if (!bit) {
        return;
    }
    skip_word_short_blanks(line);
    const std::optional<std::int64_t> value =
        digit_argument_in(state, line, 0, 1, "an output is %lld or %lld");
    if (!value) {
        return;
    }
    const ConfigBlock block = state.current_block;
    const auto mask = static_cast<std::uint16_t>(1u << *bit);
    const std::uint16_t bits = block.io_bits();
    if (strict_on(state)) [[unlikely]] {
        strict_number_tail(state, bit_word);
        check_number_strictly(state, line, "IO",
                              state.strict_memory.io[static_cast<std::size_t>(*bit)],
                              ((bits & mask) != 0) != (*value == 1), "the output");
    }
    // The value (0 or 1) shifted into place rather than chosen between setting and clearing:
    // which of them a line wants is as good as random.
    block.set_io_bits(static_cast<std::uint16_t>((bits & ~mask) | (*value << *bit)));
}

void nocompress_command(CompileState& state, const char* line) {
    if (strict_on(state)) [[unlikely]] {
        skip_word(line);
        strict_nocompress(state, line);
    }
    state.current_block.set_compress(0);
}

} // namespace rezed
