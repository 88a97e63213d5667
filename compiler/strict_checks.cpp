/*
 * Compares what a parameter line says with what the node gets, and reports each difference found
 * as a warning or an error. A check receives positions its handler has already found, quotes the
 * typed text with quoted_word, fills the rule's format through strict_text and passes the result
 * to strict_report, which picks the severity. The checks for MYCALL, MAIL, PARMS and LINKS lean on
 * shared ones for calls, digits and leftover words. Line numbers of earlier writes are kept in the
 * compile state, so strict_link_row and strict_replacing have to be called for accepted lines even
 * when there is nothing to report.
 */
#include "compiler/strict_checks.h"

#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "image/config_limits.h"
#include "image/mode_letters.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace rezed {

namespace {

// Counts bytes of the input, not of the quote: 32 control bytes come out as 128 characters, with
// the dots on top.
constexpr std::size_t kQuotedBytes = 32;

// A comment may begin in the middle of a word: strict_number_tail accepts 8;x, and strict_rest
// stops at the semicolon of 9;x.
bool is_comment_start(char c) {
    return c == '*' || c == ';';
}

// Behind the word at at: the next blank or the NUL.
const char* word_end(const char* at) {
    // The class has to contain the NUL as well as the blanks, or the loop would run out of the
    // line at its last word.
    while (!char_class::has(*at, char_class::word_end)) {
        ++at;
    }
    return at;
}

// Behind the last digit of the number at at.
const char* end_of_digits(const char* at) {
    while (is_digit(*at)) {
        ++at;
    }
    return at;
}

// The shown line of the line being compiled: the file's own, as the texts name lines.
std::int64_t this_line(const CompileState& state) {
    return state.physical_line;
}

// The six call characters of a call field, blanks left out, and its SSID where it has one.
std::string call_name(ConstCallFieldRef call) {
    CallText text;
    format_call(call, text);
    return text.data();
}

} // namespace

// Formats twice, once to measure and once to write. Nothing here checks the arguments against the
// row's format, so number, order and type must agree: callers cast to long long for %lld and pass
// c_str() for %s, since a std::int64_t need not be a long long and a std::string cannot go through
// the dots.
std::string strict_text(StrictRuleId id, ...) {
    std::va_list args;
    va_start(args, id);
    // The measuring pass uses args up, so the copy for the writing pass must be taken before it.
    std::va_list again;
    va_copy(again, args);
    const char* format = strict_rule(id).text;
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative size is vsnprintf's sign of failure and leaves the text empty.
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // The extra byte lets the closing NUL land on the string's own terminator; with size() alone
    // the last character would be cut off.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

void strict_report(CompileState& state, StrictRuleId id, const char* at, const char* at_end,
                   const std::string& text) {
    // Only the level error gives an error; the others, off included, give a warning. Whether to
    // check at all is therefore settled by the caller, with strict_on.
    const Severity severity =
        state.strict == StrictLevel::error ? Severity::error : Severity::warning;
    report_span(state, severity, at, at_end, text, {}, strict_rule(id).name);
}

std::string quoted_word(const char* at, const char* end) {
    if (end == nullptr) {
        end = word_end(at);
    }
    std::string text;
    // Stops only when c equals end, so end must not lie before at. Blanks between the two are
    // quoted as they are, which lets strict_rest quote several words at once.
    for (const char* c = at; c != end; ++c) {
        // Reached by the 33rd byte, so a word of exactly 32 bytes is quoted whole and without
        // dots.
        if (c - at == static_cast<std::ptrdiff_t>(kQuotedBytes)) {
            text += "...";
            break;
        }
        // Where char is signed, a byte such as 0xE4 would otherwise be negative and print as
        // FFFFFFE4.
        const auto byte = static_cast<unsigned char>(*c);
        // The backslash is escaped too, as \x5C, so that a typed \x41 cannot be taken for an
        // escaped byte. An escape is four characters and a NUL, hence the five bytes of the
        // buffer.
        if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += *c;
        }
    }
    return text;
}

// ---- the line as a whole

void strict_command_word(CompileState& state, const CommandEntry& row, const char* behind_letters) {
    const std::string_view keyword = row.keyword;
    // The fallback row and the NOCOM guard row report errors of their own.
    if (keyword.empty() || row.handler == static_cast<CommandHandler>(syntax_error)) {
        return;
    }
    const char* const glued_end = word_end(behind_letters);
    if (glued_end == behind_letters) {
        return;
    }
    // The digits of AX25 belong to its keyword, behind the letters a word can match.
    std::size_t letters = 0;
    // For AX25 this counts two letters, so the keyword's remainder is 25 and a typed AX25 passes.
    // For SYSOP the remainder is empty, so the 2 of SYSOP2 is reported.
    while (letters < keyword.size() && is_letter(keyword[letters])) {
        ++letters;
    }
    const std::string_view glued(behind_letters,
                                 static_cast<std::size_t>(glued_end - behind_letters));
    if (glued == keyword.substr(letters)) {
        return;
    }
    strict_report(state, StrictRuleId::command_glued, behind_letters, glued_end,
                  strict_text(StrictRuleId::command_glued,
                              quoted_word(behind_letters, glued_end).c_str(), row.keyword));
}

void strict_skipped_line(CompileState& state, const char* line) {
    strict_report(state, StrictRuleId::skipped_line, line, nullptr,
                  strict_text(StrictRuleId::skipped_line, quoted_word(line).c_str()));
}

void strict_piece(CompileState& state, const char* line, const char* end) {
    // An offset above zero marks a continuation of a long line, so the first piece passes and each
    // later one is reported at its first byte.
    if (state.piece_offset > 0) {
        strict_report(state, StrictRuleId::long_line, line, line + 1,
                      strict_text(StrictRuleId::long_line));
    }
    // strlen stops at the first NUL, while end is the NUL behind the whole line; they differ only
    // when a NUL lies inside. For AB, NUL, CD the NUL is at 2 and end at 5, which makes 5 - 2 - 1
    // = 2 ignored bytes.
    const char* const nul = line + std::strlen(line);
    if (nul != end) {
        strict_report(state, StrictRuleId::nul_byte, nul, nul + 1,
                      strict_text(StrictRuleId::nul_byte, static_cast<long long>(end - nul - 1)));
    }
}

bool strict_after_end(CompileState& state, const char* line) {
    const char* first = line;
    skip_blanks(first);
    if (*first == '\0' || is_comment_start(*first)) {
        return false;
    }
    // Set before reporting, because the reported position points into this line. Empty lines and
    // comments have returned by now and leave the state alone.
    state.line_text = line;
    strict_report(state, StrictRuleId::after_end, first, nullptr,
                  strict_text(StrictRuleId::after_end));
    return true;
}

void strict_post_parse(CompileState& state) {
    // Zero means that no MYCALL line was recorded, so the call in the block is the one from the
    // file name. The report has no position, as no line is to blame.
    if (state.written_by.mycall == 0) {
        strict_report(state, StrictRuleId::call_from_file_name, nullptr, nullptr,
                      strict_text(StrictRuleId::call_from_file_name,
                                  call_name(state.current_block.mycall()).c_str()));
    }
}

// ---- the words of a line

void strict_rest(CompileState& state, const char* rest, const char* command) {
    // rest must already stand on a word: with blanks alone, last would stay at rest and an empty
    // quote would be reported.
    if (*rest == '\0' || is_comment_start(*rest)) {
        return;
    }
    // Up to a comment, or the end of the line without its blanks.
    const char* end = rest;
    // Follows the last non-blank byte, so that blanks before a comment stay out of the quote: for
    // "9 10  ; x" it ends behind 10 and the message quotes "9 10".
    const char* last = rest;
    while (*end != '\0' && !is_comment_start(*end)) {
        if (!is_blank(*end)) {
            last = end + 1;
        }
        ++end;
    }
    strict_report(state, StrictRuleId::extra_words, rest, last,
                  strict_text(StrictRuleId::extra_words, quoted_word(rest, last).c_str(), command));
}

// SPEED 8MHz gives the tail MHz and the number 8. A comment glued to the digits is accepted, and
// so is a number that ends its word.
void strict_number_tail(CompileState& state, const char* number) {
    const char* const tail = end_of_digits(number);
    const char* const end = word_end(tail);
    if (tail == end || is_comment_start(*tail)) {
        return;
    }
    strict_report(state, StrictRuleId::number_tail, tail, end,
                  strict_text(StrictRuleId::number_tail, quoted_word(tail, end).c_str(),
                              static_cast<long long>(exact_digits(number))));
}

// Parses the call again to learn what is stored, then reports at most one finding, in this order:
// too long, cut short, suffix without digits, SSID above 15, characters behind the SSID. A call
// character at after_call means that parse_call stopped because the call was full, not because the
// call ended.
void strict_call(CompileState& state, const char* word, const char* after_call, bool ssid_kept) {
    const char* const end = word_end(word);
    CallField call;
    parse_call(word, call);
    const std::string stored = call_name(call);
    if (is_call_character(*after_call)) {
        strict_report(state, StrictRuleId::call_too_long, word, end,
                      strict_text(StrictRuleId::call_too_long, quoted_word(word, end).c_str(),
                                  stored.c_str(),
                                  std::find(after_call, end, '-') != end && ssid_kept
                                      ? ", and its SSID is lost"
                                      : ""));
        return;
    }
    if (*after_call != '-') {
        // A call that fills its word, or has a comment glued to it, was not cut and passes.
        if (after_call != end && !is_comment_start(*after_call)) {
            const std::string stopper(1, *after_call);
            strict_report(state, StrictRuleId::call_cut, after_call, end,
                          strict_text(StrictRuleId::call_cut, quoted_word(word, end).c_str(),
                                      stored.c_str(),
                                      quoted_word(after_call, after_call + 1).c_str()));
        }
        return;
    }
    if (!ssid_kept) {
        return;
    }
    // The suffix: parse_call read the number behind the hyphen the way read_number does.
    const char* const number = after_call + 1;
    if (!is_digit(*number)) {
        strict_report(state, StrictRuleId::ssid_empty, after_call, end,
                      strict_text(StrictRuleId::ssid_empty, quoted_word(after_call, end).c_str()));
        return;
    }
    const std::int64_t ssid = exact_digits(number);
    // The typed value and the stored one are shown side by side: 16 is stored as 0, 17 as 1. The
    // span runs to the end of the word, so characters behind the digits get no finding of their
    // own.
    if (ssid > kMaxSsid) {
        strict_report(state, StrictRuleId::ssid_wraps, number, end,
                      strict_text(StrictRuleId::ssid_wraps, static_cast<long long>(ssid),
                                  static_cast<long long>(read_number(number) & 0x0F)));
        return;
    }
    strict_number_tail(state, number);
}

void strict_replacing(CompileState& state, std::int64_t& last_line, bool differs,
                      const char* what) {
    if (last_line != 0 && differs) {
        strict_report(state, StrictRuleId::replaced, nullptr, nullptr,
                      strict_text(StrictRuleId::replaced, what, static_cast<long long>(last_line)));
    }
    last_line = this_line(state);
}

// ---- station commands

void strict_mycall_ignored(CompileState& state, const char* argument) {
    // Without an argument there is no word to point at, so the line as a whole is reported.
    strict_report(state, StrictRuleId::mycall_ignored, *argument == '\0' ? nullptr : argument,
                  nullptr, strict_text(StrictRuleId::mycall_ignored));
}

namespace {

// One SSID word of MYCALL: whether it stands there (a comment does not).
bool strict_ssid_word(CompileState& state, const char* word) {
    if (*word == '\0' || is_comment_start(*word)) {
        return false;
    }
    if (!is_digit(*word)) {
        strict_report(state, StrictRuleId::ssid_not_number, word, nullptr,
                      strict_text(StrictRuleId::ssid_not_number, quoted_word(word).c_str()));
        // Still counts as given, with the value 0: MYCALL qx1abc x 5 has the range 0 to 5 and is
        // not reported as short.
        return true;
    }
    const std::int64_t ssid = exact_digits(word);
    if (ssid > kMaxSsid) {
        // The span covers the digits only, because the tail behind them is checked separately
        // below.
        strict_report(state, StrictRuleId::ssid_wraps, word, end_of_digits(word),
                      strict_text(StrictRuleId::ssid_wraps, static_cast<long long>(ssid),
                                  static_cast<long long>(read_number(word) & 0x0F)));
    }
    strict_number_tail(state, word);
    return true;
}

// An SSID word as MYCALL takes it.
long long ssid_of_word(const char* word) {
    return is_digit(*word) ? read_number(word) & 0x0F : 0;
}

} // namespace

// Reports on the call first, then each SSID word, then the range they form, then the words left
// over. The range is judged on the stored values, after each number is cut to four bits.
void strict_mycall(CompileState& state, const char* call_word, const char* after_call,
                   const char* low_word, const char* high_word, const char* rest) {
    const char* const call_end = word_end(call_word);
    if (*after_call == '-') {
        strict_report(
            state, StrictRuleId::mycall_suffix, after_call, call_end,
            strict_text(StrictRuleId::mycall_suffix, quoted_word(after_call, call_end).c_str()));
    } else {
        // A suffix has been dealt with above, so strict_call only has to judge the call itself.
        strict_call(state, call_word, after_call, false);
    }
    const bool low_given = strict_ssid_word(state, low_word);
    // The order matters: when low_word begins a comment, high_word lies inside that comment and
    // must not be judged.
    const bool high_given = low_given && strict_ssid_word(state, high_word);
    // The words behind a comment are the comment's.
    const bool commented =
        is_comment_start(*low_word) || (low_given && is_comment_start(*high_word));
    const long long low = ssid_of_word(low_word);
    const long long high = high_given ? ssid_of_word(high_word) : 0;
    if (!high_given) {
        // A single number is the upper end: MYCALL qx1abc 5 gives 0 to 5, and without a number the
        // range is 0 to 0.
        strict_report(state, StrictRuleId::ssid_range_short, nullptr, nullptr,
                      strict_text(StrictRuleId::ssid_range_short,
                                  low_given ? "one SSID given" : "no SSIDs given",
                                  low_given ? low : 0));
    } else if (low > high) {
        // Compares wrapped values, so MYCALL qx1abc 3 17 gets here as well: 17 becomes 1, and 3 to
        // 1 is stored as 1 to 3.
        strict_report(state, StrictRuleId::ssid_range_swapped, low_word, word_end(high_word),
                      strict_text(StrictRuleId::ssid_range_swapped, low, high, high, low));
    }
    if (!commented) {
        strict_rest(state, rest, "MYCALL");
    }
}

void strict_mail(CompileState& state, const char* word, const char* after_call, const char* rest) {
    if (!is_call_character(*word)) {
        strict_report(state, StrictRuleId::no_call, word, nullptr,
                      strict_text(StrictRuleId::no_call, quoted_word(word).c_str()));
    } else {
        strict_call(state, word, after_call, true);
    }
    strict_rest(state, rest, "MAIL");
}

void strict_nocompress(CompileState& state, const char* rest) {
    // Compression is off without SOLO, so NOCOMPRESS has nothing to switch off there.
    if (!solo_image_current(state)) {
        strict_report(state, StrictRuleId::nocompress_no_effect, nullptr, nullptr,
                      strict_text(StrictRuleId::nocompress_no_effect));
    }
    strict_rest(state, rest, "NOCOMPRESS");
}

// ---- channel commands

void strict_mode_character(CompileState& state, const char* at) {
    std::string letters;
    // The list in the message is built from the mode table itself, so a letter added there appears
    // here without further change.
    for (const ModeLetter& letter : mode_letters) {
        letters += letters.empty() ? "" : " ";
        letters += letter.letter;
    }
    strict_report(state, StrictRuleId::mode_character_ignored, at, at + 1,
                  strict_text(StrictRuleId::mode_character_ignored, quoted_word(at, at + 1).c_str(),
                              letters.c_str()));
}

void strict_mode_rate(CompileState& state, const char* digits, const char* digits_end,
                      const char* apart, std::uint32_t baud) {
    // Widened before the multiplication, so that a large 32-bit rate cannot overflow.
    const auto rate = static_cast<long long>(baud) * kBaudUnit;
    // Digits standing apart already explain an odd rate, so the check for dropped zeros is left
    // out: 1200 d 3 stores 123, which is 12300 baud.
    if (apart != nullptr) {
        strict_report(state, StrictRuleId::rate_digits_apart, apart, nullptr,
                      strict_text(StrictRuleId::rate_digits_apart,
                                  quoted_word(apart, end_of_digits(apart)).c_str(), rate));
        return;
    }
    // The rate as typed, in baud or in hundreds of baud, is what the node gets.
    const std::size_t length = static_cast<std::size_t>(digits_end - digits);
    // Twelve digits fit into 64 bits with room to spare. Longer input becomes -1, which matches
    // neither form of the stored rate and is therefore reported.
    const std::int64_t typed = length <= 12 ? exact_digits(digits) : -1;
    // Dropping the zeros of 1200 leaves 12, and both 12 and 1200 match it. 1201 leaves 121, which
    // is 12100 baud, matches neither and is reported.
    if (typed == static_cast<std::int64_t>(baud) || typed == rate) {
        return;
    }
    strict_report(state, StrictRuleId::rate_zero_dropped, digits, digits_end,
                  strict_text(StrictRuleId::rate_zero_dropped,
                              quoted_word(digits, digits_end).c_str(), rate));
}

void strict_parms_ignored(CompileState& state, const char* argument) {
    strict_report(state, StrictRuleId::parms_ignored, *argument == '\0' ? nullptr : argument,
                  nullptr, strict_text(StrictRuleId::parms_ignored));
}

namespace {

// The words that name each setting of PARMS, which the operator may shorten.
struct SelectorWord {
    // Lower case and different in each row; strict_parms compares the selector with it as it
    // stands.
    char letter;
    std::string_view word;
    const char* first;  // what the first number is
    // nullptr also tells strict_parms that a second word is not an argument but a leftover.
    const char* second; // what the second number is; nullptr: none
};
constexpr SelectorWord kSelectorWords[] = {
    {'s', "ssid", "SSID", "channel"},
    {'t', "txd", "TX delay", "channel"},
    {'i', "info", "infobox timeout", nullptr},
};

// One number of PARMS at word, named `what`.
void strict_parms_number(CompileState& state, const char* word, const char* what) {
    if (*word == '\0' || is_comment_start(*word)) {
        strict_report(state, StrictRuleId::number_missing, nullptr, nullptr,
                      strict_text(StrictRuleId::number_missing, what, what));
        return;
    }
    const char* digits = word;
    // The sign is stepped over because strict_number_tail needs to start on a digit. A sign with
    // no digit behind it is reported as no number, quoted with its sign.
    if (*digits == '+' || *digits == '-') {
        ++digits;
    }
    if (!is_digit(*digits)) {
        strict_report(state, StrictRuleId::not_a_number, word, nullptr,
                      strict_text(StrictRuleId::not_a_number, quoted_word(word).c_str(), what));
        return;
    }
    strict_number_tail(state, digits);
}

} // namespace

// Out of line and cold: PARMS's handler, which every PARMS line passes through, stays as small
// as it is without it.
[[gnu::noinline, gnu::cold]] void strict_parms(CompileState& state, char selector,
                                               const char* selector_word, const char* first,
                                               const char* second) {
    const SelectorWord* setting = nullptr;
    for (const SelectorWord& candidate : kSelectorWords) {
        if (candidate.letter == selector) {
            setting = &candidate;
        }
    }
    if (setting == nullptr) {
        return; // reported as an error
    }
    const char* const selector_end = word_end(selector_word);
    std::string typed(selector_word, selector_end);
    for (char& c : typed) {
        c = to_lower_ascii(c);
    }
    // Accepts beginnings of the full word, in either case: S, ss and ssid pass, while sx and ssids
    // do not.
    if (!setting->word.starts_with(typed)) {
        strict_report(state, StrictRuleId::selector_word, selector_word, selector_end,
                      strict_text(StrictRuleId::selector_word, quoted_word(selector_word).c_str(),
                                  std::string(setting->word).c_str()));
    }
    strict_parms_number(state, first, setting->first);
    // The words behind a comment are the comment's.
    if (is_comment_start(*first)) {
        // first has just been reported as missing. An empty word stands in for the second number,
        // so that it is reported as missing too and the comment's words are not read as numbers.
        if (setting->second != nullptr) {
            strict_parms_number(state, "", setting->second);
        }
        return;
    }
    const char* rest = second;
    // Emptying rest keeps strict_rest from going through the comment; second itself still reaches
    // strict_parms_number, which reports the missing number.
    if (is_comment_start(*second)) {
        rest = "";
    }
    if (setting->second != nullptr) {
        strict_parms_number(state, second, setting->second);
        skip_word(rest);
    } else if (*second != '\0' && !is_comment_start(*second)) {
        // The word is reported under its own rule and then skipped, so it is not reported twice:
        // for PARMS i 60 5 9 the 5 falls here and the 9 to strict_rest.
        strict_report(state, StrictRuleId::argument_unused, second, nullptr,
                      strict_text(StrictRuleId::argument_unused, quoted_word(second).c_str()));
        skip_word(rest);
    }
    strict_rest(state, rest, "PARMS");
}

void strict_ssid_taken(CompileState& state, const char* ssid_at, std::int64_t ssid,
                       std::size_t channel) {
    strict_report(state, StrictRuleId::ssid_taken, ssid_at, nullptr,
                  strict_text(StrictRuleId::ssid_taken, static_cast<long long>(ssid),
                              static_cast<long long>(channel)));
}

void strict_ssid_only_taken(CompileState& state, const char* channel_at, std::int64_t ssid,
                            std::int64_t channel) {
    strict_report(state, StrictRuleId::ssid_only_taken, *channel_at == '\0' ? nullptr : channel_at,
                  nullptr,
                  strict_text(StrictRuleId::ssid_only_taken, static_cast<long long>(channel),
                              static_cast<long long>(ssid)));
}

// ---- the link table

void strict_link_parameter(CompileState& state, const char* parameter) {
    if (*parameter == '\0' || is_comment_start(*parameter)) {
        return;
    }
    const char* const end = word_end(parameter);
    // For $x the quoted part is x alone, since the first character is the parameter that counts.
    if (end - parameter > 1) {
        strict_report(state, StrictRuleId::link_parameter_rest, parameter + 1, end,
                      strict_text(StrictRuleId::link_parameter_rest,
                                  quoted_word(parameter + 1, end).c_str()));
    }
    const char* rest = parameter;
    skip_word(rest);
    strict_rest(state, rest, "LINKS");
}

// Must run before the row is written: for a repeated link it reads the old entry out of the block
// to tell a repetition from a replacement.
void strict_link_row(CompileState& state, const char* call_at, ConstCallFieldRef call,
                     std::uint8_t route, std::size_t row, bool found, std::uint8_t code) {
    const ConfigBlock block = state.current_block;
    const std::string name = call_name(call);
    if (found) {
        const LinkEntry entry = block.link(row);
        const bool same =
            entry.call()[kCallSsidByte] == call[kCallSsidByte] && entry.link_param() == code;
        // Takes the earlier line's number out of the memory before the assignment below overwrites
        // it with this line's.
        strict_report(state, StrictRuleId::link_repeated, call_at, nullptr,
                      strict_text(StrictRuleId::link_repeated, same ? "repeats" : "replaces",
                                  static_cast<long long>(state.strict_memory.link[row])));
    }
    state.strict_memory.link[row] = this_line(state);
    const CallFieldRef own = block.mycall();
    const std::uint8_t ssid_byte = call[kCallSsidByte];
    // Only the call characters are compared here; the SSID is tested separately against the node's
    // range, both ends included. With a range of 0 to 5, the node's own call with SSID 7 is not
    // reported. A zero SSID byte skips the test.
    if (ssid_byte != 0 && std::equal(call.begin(), call.begin() + kCallCharacters, own.begin())) {
        const std::uint8_t ssid = ssid_byte & 0x0F;
        if (ssid >= block.ssid_low() && ssid <= block.ssid_high()) {
            strict_report(state, StrictRuleId::link_to_self, call_at, nullptr,
                          strict_text(StrictRuleId::link_to_self, name.c_str(),
                                      static_cast<long long>(block.ssid_low()),
                                      static_cast<long long>(block.ssid_high())));
        }
    }
    // Routes from kRouteViaRow upward carry the number of another row, so the subtraction gives
    // its index. Smaller values name no row and must not be used to look one up.
    if (route >= kRouteViaRow) {
        const LinkEntry via = block.link(route - kRouteViaRow);
        if (!call_differs(via.call(), call)) {
            strict_report(state, StrictRuleId::via_itself, call_at, nullptr,
                          strict_text(StrictRuleId::via_itself, name.c_str()));
        }
    }
}

} // namespace rezed
