/*
 * Tells what a parameter line stored by compiling the file afresh into images in memory and
 * reading the resulting block back. LineRun compiles the text above the line and then the line
 * itself, so that its effect shows on top of what came before. stored_by_line puts that state into
 * words by the line's keyword, and via_row_line uses the same run to find which line wrote a
 * link's row. Both lean on physical_line, which is matched against the line numbers in written_by
 * to tell what the line wrote. Nothing is kept between calls, so each one compiles anew.
 */
#include "lsp/line_effect.h"

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "compiler/scanning.h"
#include "image/call_words.h"
#include "image/config_limits.h"
#include "image/link_params.h"
#include "image/mode_letters.h"
#include "lsp/compiler_diagnostics.h"
#include "lsp/line_words.h"
#include "lsp/text_positions.h"
#include "platform/text_format.h"

#include <bit>
#include <memory>
#include <optional>

namespace rezed::lsp {

namespace {

constexpr char kCtrlZ = 0x1A;

// Compiles the whole lines of text into state as the line loop does, up to END, counting the
// file's lines as well as the compiler's (a long line comes in pieces).
void compile_lines(CompileState& state, std::string_view text) {
    // A new reader starts at a line's beginning, so text must start there too, or the first piece
    // would be counted as a line of its own.
    DosTextReader reader = DosTextReader::from_text(text);
    bool line_start = true;
    while (!state.end_seen) {
        const char* line = reader.next_line();
        if (line == nullptr) {
            return;
        }
        // line_number counts pieces and physical_line counts lines: a long line that comes in
        // three pieces raises the first by 3 and the second by 1.
        ++state.line_number;
        state.physical_line += line_start ? 1 : 0;
        compile_line(state, line);
        // A piece that does not end in a newline is continued by the next one, which then must not
        // count as a new line.
        line_start = reader.line_end()[-1] == '\n';
    }
}

// The number at the start of a word, as the handlers read it.
std::int64_t number_of(std::string_view word) {
    // The copy gives read_number a NUL at the word's end; the view itself runs on into the rest of
    // the line.
    const std::string text(word);
    return read_number(text.c_str());
}

// The channel of a MODE line, when its first argument names one.
std::optional<std::size_t> channel_argument(const LineWords& words, std::string_view source) {
    // A word that starts with no digit is turned down before it is read as a number, so that it is
    // not taken for a channel.
    if (words.words.size() < 2 || !is_digit(source[words.words[1].begin])) {
        return std::nullopt;
    }
    const std::int64_t channel = number_of(words.words[1].in(source));
    if (channel < 0 || channel >= static_cast<std::int64_t>(kChannelCount)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(channel);
}

// Reads the channel back from the block instead of repeating the line's letters, so the text shows
// what the channel holds after the line. The baud rate is stored in hundreds: 12 is shown as 1200.
std::string mode_effect(const CompileState& state, std::int64_t channel) {
    const ConfigBlock& block = state.current_block;
    const auto ch = static_cast<std::size_t>(channel);
    std::string letters;
    std::size_t count = 0;
    for (const ModeLetter& letter : mode_letters) {
        if ((block.channel_flags(ch) & letter.bit) != 0) {
            // count is 0 for the first letter alone, which gets no comma before it. Its final
            // value also chooses between "letter" and "letters".
            letters += format_text("%s%c (bit %d)", count++ == 0 ? "" : ", ", letter.letter,
                                   std::countr_zero(letter.bit));
        }
    }
    return format_text("channel %zu, %u baud, ", ch, block.channel_baud(ch) * 100u) +
           (count == 0 ? "no letter" : (count == 1 ? "letter " : "letters ") + letters);
}

std::string parms_effect(const CompileState& state, const std::vector<std::string_view>& args) {
    const ConfigBlock& block = state.current_block;
    // front() needs a word that is not empty, and line_words records no empty ones.
    const char selector = args.size() > 1 ? to_lower_ascii(args[1].front()) : '\0';
    // A missing channel word counts as channel 0.
    const std::int64_t channel = args.size() > 3 ? number_of(args[3]) : 0;
    const bool on_channel = channel >= 0 && channel < static_cast<std::int64_t>(kChannelCount);
    if (selector == 'i') {
        const unsigned minutes = block.infobox_timeout();
        return minutes == 0 ? "no infobox timeout"
                            : format_text("infobox timeout %u minutes", minutes);
    }
    if (selector == 't' && on_channel) {
        return format_text("channel %lld: TX delay %u", static_cast<long long>(channel),
                           block.channel_txd(static_cast<std::size_t>(channel)));
    }
    // In "PARMS s 3 1" the SSID is 3 and the channel 1. A channel outside the range stands for
    // taking the SSID away from every channel, so there is no single channel to read back.
    if (selector == 's') {
        const std::int64_t ssid = args.size() > 2 ? number_of(args[2]) : 0;
        if (!on_channel) {
            return format_text("SSID %lld taken away from every channel",
                               static_cast<long long>(ssid));
        }
        // The value comes from the block, where kNoUserSsidFrom and above mean that the channel
        // has no user SSID.
        const unsigned held = block.channel_ssid(static_cast<std::size_t>(channel));
        return held < kNoUserSsidFrom
                   ? format_text("channel %lld: user SSID %u", static_cast<long long>(channel), held)
                   : format_text("channel %lld: no user SSID", static_cast<long long>(channel));
    }
    return "nothing stored";
}

// The first row that the line just compiled wrote.
std::optional<std::size_t> row_written(const CompileState& state) {
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        // physical_line is the last line compiled, so a match means that this line was the row's
        // latest writer. Rows written by lines above hold smaller numbers.
        if (state.written_by.link_row[row] == state.physical_line) {
            return row;
        }
    }
    return std::nullopt;
}

// The row that the route of a link row goes via, or nullopt for a port.
std::optional<std::size_t> via_row(const LinkEntry& entry) {
    // The route is one value with two readings: with the flag set, the other bits are the number
    // of a link row; without it, the whole value is a port.
    if ((entry.route() & kRouteViaRow) == 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(entry.route() & ~kRouteViaRow);
}

std::string links_effect(const CompileState& state) {
    const std::optional<std::size_t> row = row_written(state);
    if (!row) {
        return "nothing stored";
    }
    // The row is read from the block, so the text shows the link as stored. For a route via a row,
    // the call shown for the way is the one held in that other row.
    const LinkEntry entry = state.current_block.link(*row);
    const std::optional<std::size_t> via = via_row(entry);
    const std::string way =
        via ? format_text("via %s (row %zu)",
                          shown_call(state.current_block.link(*via).call()).c_str(), *via)
            : format_text("on port %u", entry.route());
    const LinkParam* param = find_link_param_by_code(entry.link_param());
    return format_text("row %zu: %s %s, ", *row, shown_call(entry.call()).c_str(), way.c_str()) +
           (param == nullptr
                ? "no parameter"
                : format_text("parameter %c (code 0x%02X)", param->character, param->code));
}

// What the line of the command keyword left in the block of state.
std::string effect(const CompileState& state, std::string_view keyword,
                   const std::vector<std::string_view>& args) {
    const ConfigBlock& block = state.current_block;
    // A line without arguments gives 0 here. Several branches below take this as their channel or
    // bit number.
    const std::int64_t first = args.size() > 1 ? number_of(args[1]) : 0;
    if (keyword == "MODE") {
        return mode_effect(state, first);
    }
    if (keyword == "PARMS") {
        return parms_effect(state, args);
    }
    if (keyword == "LINKS") {
        return links_effect(state);
    }
    if (keyword == "MYCALL") {
        return format_text("node call %s, SSIDs %u to %u", shown_call(block.mycall()).c_str(),
                           block.ssid_low(), block.ssid_high());
    }
    if (keyword == "MAIL") {
        return "mailbox " + shown_call(block.mail_call());
    }
    if (keyword == "SPEED") {
        // The block holds the speed divided by kSpeedFactor, so both the product and the stored
        // number are shown.
        return format_text("master clock %u MHz (stored as %u)",
                           block.master_speed() * kSpeedFactor, block.master_speed());
    }
    if (keyword == "SYSOP") {
        return format_text("sysop number %u", block.sysop_number());
    }
    if (keyword == "IO") {
        const unsigned bit = static_cast<unsigned>(first);
        // The shift binds tighter than the &: for bit 3 and outputs 0x0008, 0x0008 >> 3 is 1, and
        // 1 & 1 gives "set".
        return format_text("output %u %s (outputs 0x%04X)", bit,
                           (block.io_bits() >> bit & 1u) != 0 ? "set" : "cleared",
                           block.io_bits());
    }
    // From here on the texts come from the keyword and the argument, not from the block. They hold
    // only for a line that compiled, which is why stored_by_line sorts out the lines with an error
    // first.
    if (keyword == "TERMINAL" || keyword == "AX25") {
        return format_text("channel %lld runs the %s program", static_cast<long long>(first),
                           keyword == "AX25" ? "AX25" : "terminal (TNC emulation)");
    }
    if (keyword == "NOCOMPRESS") {
        return "compression off (compress byte 0)";
    }
    if (keyword == "SOLO") {
        return "the solomaster variant";
    }
    if (keyword == "END") {
        return "the end: nothing after this line is read";
    }
    return "nothing stored";
}

// The compiler's run over a parameter file up to one of its physical lines and then over that
// line, as the line loop takes them.
class LineRun {
  public:
    LineRun(std::string_view text, std::string_view path, std::size_t line)
        : images_(std::make_unique<MasterImages>()),
          state_(*images_, init_master_images(*images_, default_call_name(path).c_str()), nullptr) {
        const TextLines lines(text);
        const std::string_view before = text.substr(0, lines.start(line));
        // This is tested before anything is compiled, since the text behind a Ctrl-Z is not part
        // of the file.
        if (before.find(kCtrlZ) != std::string_view::npos) {
            unread_ = "not read: a Ctrl-Z above ends the file";
            return;
        }
        compile_lines(state_, before);
        if (state_.end_seen) {
            unread_ = "not read: it stands after END";
            return;
        }
        // The count is taken between the two steps; taken earlier, an error above would be blamed
        // on this line.
        errors_before_ = state_.error_count;
        compile_lines(state_,
                      text.substr(lines.start(line), lines.start(line + 1) - lines.start(line)));
    }

    // Why the line was not compiled, or nullptr when it was.
    const char* unread() const { return unread_; }
    // The state behind the line.
    const CompileState& state() const { return state_; }
    // Whether the line reported an error.
    bool line_erred() const { return state_.error_count > errors_before_; }

  private:
    // state_ is built from *images_, and members are built in the order of their declaration, so
    // images_ must stay above state_.
    std::unique_ptr<MasterImages> images_;
    CompileState state_;
    // Points to a string literal when set, so there is nothing to free.
    const char* unread_ = nullptr;
    std::int64_t errors_before_ = 0;
};

} // namespace

// The order of the tests matters: a line that was not read has no state to tell of, one without a
// command has no keyword, and an error is reported before effect would describe a store that did
// not happen.
std::string stored_by_line(std::string_view text, std::string_view path, std::size_t line) {
    const LineRun run(text, path, line);
    if (run.unread() != nullptr) {
        return run.unread();
    }
    const CompileState& state = run.state();
    const TextLines lines(text);
    const std::string_view source = lines.line(line);
    const LineWords words = line_words(source);
    if (words.command == nullptr) {
        return "nothing: no command";
    }
    const std::string_view keyword = words.command->keyword;
    // MODE refuses a solomaster's letter and still writes the channel.
    const std::optional<std::size_t> channel = channel_argument(words, source);
    // The line's error alone does not decide for MODE: if the channel's last writer is this line,
    // it was stored and is shown in spite of the error.
    const bool written_anyway = keyword == "MODE" && channel &&
                                state.written_by.channel[*channel] == state.physical_line;
    if (run.line_erred() && !written_anyway) {
        return "nothing stored: the line has an error";
    }
    // The words are views into text, which outlives the call to effect; what effect returns is a
    // string of its own.
    std::vector<std::string_view> args;
    for (const Word& word : words.words) {
        args.push_back(word.in(source));
    }
    return effect(state, keyword, args);
}

// Asks the compiler's record which line filled the row, rather than search the text for a call. An
// error in the line needs no test here: if it wrote no row, row_written finds none.
std::optional<std::size_t> via_row_line(std::string_view text, std::string_view path,
                                        std::size_t line) {
    const LineRun run(text, path, line);
    if (run.unread() != nullptr) {
        return std::nullopt;
    }
    const std::optional<std::size_t> row = row_written(run.state());
    if (!row) {
        return std::nullopt;
    }
    const std::optional<std::size_t> via = via_row(run.state().current_block.link(*row));
    // Its writer is a line above: no row is routed via itself, so the line leaves that row alone.
    const std::int64_t written = via ? run.state().written_by.link_row[*via] : 0;
    // 0 covers two cases: the link goes to a port, or no line is on record as the writer of the
    // row.
    if (written <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(written - 1);
}

} // namespace rezed::lsp
