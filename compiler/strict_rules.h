// The places where the node gets something other than what a parameter line says, or where
// words of a line are ignored: the language has always done so silently and stored files rely
// on it, so they are reported only when the operator asks (--strict). One row each; the
// warnings and the manual page's list are made from this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rezed {

// An enumerator's value is the index of its row in kStrictRules, from skipped_line at 0 to
// call_from_file_name at 33. A new rule therefore needs its enumerator and its row at the same
// place, and a larger array size. The assertion below walks the rows, not the enumerators, so one
// added at the end without a row would not be noticed there.
enum class StrictRuleId : std::uint8_t {
    skipped_line,
    command_glued,
    // Raised through strict_rest, which is also handed the command's name for the message. Words
    // behind a comment sign do not count.
    extra_words,
    // Covers the digits of an SSID suffix and the signed numbers of PARMS too, as they share
    // strict_number_tail.
    number_tail,
    long_line,
    nul_byte,
    after_end,
    // Silent when the later line gives the same value again, though that line is then the one a
    // further change is said to replace.
    replaced,
    mycall_ignored,
    // Takes the place of the suffix rules for MYCALL: a hyphen right behind the call ends up here
    // and its digits are not examined.
    mycall_suffix,
    // Tested before call_cut and the suffix rules, and ends the check, so qx1abcd.5 is reported as
    // too long and not as cut.
    call_too_long,
    call_cut,
    no_call,
    // Raised for a call's suffix and for the SSID words of MYCALL alike; 15 is the last number
    // that passes.
    ssid_wraps,
    ssid_empty,
    ssid_not_number,
    // Excludes ssid_range_swapped: with fewer than two SSIDs the low end is 0, so there is nothing
    // to exchange.
    ssid_range_short,
    ssid_range_swapped,
    nocompress_no_effect,
    mode_character_ignored,
    rate_zero_dropped,
    // Wins over rate_zero_dropped, so a MODE line gets one finding about its rate even when both
    // would fit.
    rate_digits_apart,
    parms_ignored,
    selector_word,
    // A comment where the number should stand counts as missing, while another word without digits
    // is not_a_number.
    number_missing,
    not_a_number,
    ssid_taken,
    ssid_only_taken,
    // Concerns the second word only; further words behind it fall under extra_words.
    argument_unused,
    link_parameter_rest,
    // One rule for two cases: the message says repeats when SSID and parameter are unchanged, and
    // replaces otherwise.
    link_repeated,
    link_to_self,
    via_itself,
    // Found only after the last line, since a MYCALL line may still come until then.
    call_from_file_name,
};

// One row of the table. The checks use only name and text; the remaining strings describe the rule
// to the reader. All of them are literals, so rows can be handed out by reference for the whole
// run.
struct StrictRule {
    StrictRuleId id;
    // Goes out with each report that strict_report makes, so a change here also changes what
    // appears in the records.
    const char* name;     // how the rule is named in records and on the manual page
    const char* commands; // where it applies
    // Examples in brackets show input that triggers the rule; they have to follow when a check
    // changes.
    const char* when;     // the rule, in the operator's words
    // The conversions must match what the check passes to strict_text in number, order and type,
    // and the compiler does not compare them. number_tail, for instance, takes a string and then a
    // long long: MHz and 8 give "'MHz' behind 8 is ignored". A percent sign meant as text has to
    // be written twice.
    const char* text;     // the warning, a printf format that the rule's check fills
    // Tells the outcome, where when tells the cause; the message in text may give both with the
    // line's own values.
    const char* gets;     // what the node gets
};

// In the order of the manual page: the whole line first, then the commands.
inline constexpr std::array<StrictRule, 34> kStrictRules = {{
    {StrictRuleId::skipped_line, "skipped-line", "any line",
     "a line begins with neither a letter nor '*' or ';' (a digit, '#', punctuation)",
     "the line is skipped: '%s' begins neither a command nor a comment",
     "nothing of the line; it still counts as a command for SOLO"},
    {StrictRuleId::command_glued, "command-glued", "any command",
     "characters are glued to the command word (SYSOP2 1234)", "'%s' glued to %s is ignored",
     "the command as if the characters were not there"},
    {StrictRuleId::extra_words, "extra-words", "every command but SOLO and MODE",
     "words follow the last argument that the command reads (SPEED 8 9); a comment there is "
     "fine",
     "'%s' is ignored: %s reads no more words", "nothing of those words"},
    {StrictRuleId::number_tail, "number-tail", "every numeric argument",
     "characters follow the digits of a number (SPEED 8MHz, MODE 3x 1200)",
     "'%s' behind %lld is ignored", "the number of the leading digits"},
    {StrictRuleId::long_line, "long-line", "any line",
     "a line holds more than 297 bytes, its line feed included",
     "the line goes on beyond 297 bytes: from here it is compiled as a line of its own",
     "each piece of 297 bytes compiled, and counted, as a line"},
    {StrictRuleId::nul_byte, "nul-byte", "any line", "a line holds a NUL byte",
     "a NUL byte ends the line here: the %lld bytes behind it are ignored",
     "the line up to the NUL byte"},
    {StrictRuleId::after_end, "after-end", "END", "lines follow the END line",
     "this line and every line after it are ignored: END came before", "nothing of them"},
    {StrictRuleId::replaced, "replaced",
     "SPEED, MYCALL, MAIL, SYSOP, IO, MODE, PARMS, TERMINAL, AX25",
     "a later line gives a value that an earlier line gave differently", "replaces %s of line %lld",
     "only the value of the later line"},
    {StrictRuleId::mycall_ignored, "mycall-ignored", "MYCALL",
     "the call begins with neither a letter nor a digit, or is missing (MYCALL -x)",
     "the line is ignored: a call begins with a letter or a digit",
     "nothing: the call and the SSIDs stay as they were"},
    {StrictRuleId::mycall_suffix, "mycall-suffix", "MYCALL",
     "the node's call carries a suffix -SSID (MYCALL qx1abc-7)",
     "the suffix '%s' is dropped: the node's SSIDs are the numbers behind the call",
     "the call without SSID"},
    {StrictRuleId::call_too_long, "call-too-long", "MYCALL, MAIL, LINKS",
     "a call has more than six characters (LINKS 1 toolongcall, qx1abcd-5)",
     "'%s' is stored as %s (a call has at most six characters%s)",
     "the first six characters, and no SSID even where a suffix follows"},
    {StrictRuleId::call_cut, "call-cut", "MYCALL, MAIL, LINKS",
     "a character that is neither a letter, a digit, '?' nor '-' stands in a call (qx1.ab)",
     "'%s' is stored as %s: '%s' ends a call", "the call up to that character"},
    {StrictRuleId::no_call, "no-call", "MAIL, LINKS",
     "the call argument begins with no call character (MAIL ;x, LINKS 1 #abc)",
     "'%s' holds no call: six blanks are stored", "a call of six blanks"},
    {StrictRuleId::ssid_wraps, "ssid-wraps", "MYCALL, MAIL, LINKS",
     "an SSID lies outside 0 to 15 (MYCALL qx7abc 0 17, LINKS 1 qx9cde-16)",
     "SSID %lld is stored as %lld (SSIDs are 0 to 15)", "the SSID's low four bits"},
    {StrictRuleId::ssid_empty, "ssid-empty", "MAIL, LINKS",
     "a suffix '-' has no digits (qx1abc-, qx1abc-x)", "'%s' has no digits: SSID 0 is stored",
     "SSID 0"},
    {StrictRuleId::ssid_not_number, "ssid-not-number", "MYCALL",
     "an SSID argument does not begin with a digit (MYCALL qx1abc x 5)",
     "'%s' is no number: SSID 0 is taken", "SSID 0 in its place"},
    {StrictRuleId::ssid_range_short, "ssid-range-short", "MYCALL",
     "fewer than two SSIDs follow the call (MYCALL qx1abc, MYCALL qx1abc 5)",
     "%s: the node's SSIDs are 0 to %lld", "0 to the one number given, 0 to 0 without one"},
    {StrictRuleId::ssid_range_swapped, "ssid-range-swapped", "MYCALL",
     "the lowest SSID is above the highest (MYCALL qx1abc 12 4)",
     "SSIDs %lld to %lld are stored as %lld to %lld", "the range with its ends exchanged"},
    {StrictRuleId::nocompress_no_effect, "nocompress-no-effect", "NOCOMPRESS",
     "NOCOMPRESS without SOLO", "NOCOMPRESS changes nothing: without SOLO compression is off",
     "compress 0, as it already was"},
    {StrictRuleId::mode_character_ignored, "mode-character-ignored", "MODE",
     "the mode text holds a character that is neither a digit, a mode letter nor a blank "
     "(MODE 1 1200 q)",
     "'%s' is ignored: the mode letters are %s", "the channel without it"},
    {StrictRuleId::rate_zero_dropped, "rate-zero-dropped", "MODE",
     "a rate gives another value once every zero is dropped (MODE 1 1201, MODE 2 1050)",
     "%s is stored as %lld baud (every zero of a rate is dropped)",
     "the rate of its digits without the zeros, in hundreds of baud"},
    {StrictRuleId::rate_digits_apart, "rate-digits-apart", "MODE",
     "digits of the mode text stand apart from the rate (MODE 1 1200 d 3)",
     "'%s' joins the rate: %lld baud is stored", "a rate of all the digits of the text"},
    {StrictRuleId::parms_ignored, "parms-ignored", "PARMS",
     "the first argument does not begin with a letter, or is missing (PARMS 3 1)",
     "the line is ignored: PARMS begins with s, t or i", "nothing"},
    {StrictRuleId::selector_word, "selector-word", "PARMS",
     "the first word is not s, t or i, nor a beginning of ssid, txd or info (PARMS sx 3 1)",
     "'%s' is read as %s", "the setting of its first letter"},
    {StrictRuleId::number_missing, "number-missing", "PARMS",
     "a number is missing (PARMS t 30, PARMS s 5)", "no %s given: %s 0 is taken", "0 in its place"},
    {StrictRuleId::not_a_number, "not-a-number", "PARMS",
     "a number holds no digits (PARMS t abc 2)", "'%s' is no number: %s 0 is taken",
     "0 in its place"},
    {StrictRuleId::ssid_taken, "ssid-taken", "PARMS s",
     "the SSID belonged to another channel (PARMS s 3 1, then PARMS s 3 2)",
     "SSID %lld is taken from channel %lld", "the other channel without a user SSID (99)"},
    {StrictRuleId::ssid_only_taken, "ssid-only-taken", "PARMS s",
     "the channel lies outside 0 to 15 (PARMS s 3 16)",
     "%lld is no channel: the line only takes SSID %lld from every channel",
     "no channel with that SSID"},
    {StrictRuleId::argument_unused, "argument-unused", "PARMS i",
     "a channel follows the infobox timeout (PARMS i 60 5)",
     "'%s' is ignored: the infobox timeout is the node's, not a channel's",
     "the timeout for the whole node"},
    {StrictRuleId::link_parameter_rest, "link-parameter-rest", "LINKS",
     "the link parameter is more than one character (LINKS 1 qx1abc $x)",
     "'%s' is ignored: only the first character of a link parameter counts",
     "the parameter of the first character"},
    {StrictRuleId::link_repeated, "link-repeated", "LINKS",
     "a line names the call and the way of an earlier LINKS line", "%s the link of line %lld",
     "one row, with the call and the parameter of the later line"},
    {StrictRuleId::link_to_self, "link-to-self", "LINKS",
     "the call is the node's own, with an SSID of its own range",
     "%s is this node itself (its SSIDs are %lld to %lld)", "a row that links the node to itself"},
    {StrictRuleId::via_itself, "via-itself", "LINKS",
     "the way names the same station as the call (LINKS qx1abc qx1abc)", "%s is reached via itself",
     "a row whose way leads back to the row's own station"},
    {StrictRuleId::call_from_file_name, "call-from-file-name", "the whole file",
     "no MYCALL line was accepted", "no MYCALL line: the node's call is %s, from the file name",
     "the call taken from the parameter file's name"},
}};

// The row of a rule.
constexpr const StrictRule& strict_rule(StrictRuleId id) {
    // The array's index operator checks no bounds, so id must be one of the enumerators.
    return kStrictRules[static_cast<std::size_t>(id)];
}

// Each row stands at its own place, so that strict_rule is one look-up.
static_assert([] {
    for (std::size_t i = 0; i < kStrictRules.size(); ++i) {
        // Catches rows in the wrong order and missing rows as well: a place left without a row is
        // filled with zeros, so with 33 rows the last one would have id 0 instead of 33 and the
        // build would stop.
        if (static_cast<std::size_t>(kStrictRules[i].id) != i) {
            return false;
        }
    }
    return true;
}());

} // namespace rezed
