// Number white space in every number argument of a line. A number that is read without a test
// for a leading digit (the numbers of PARMS, the SSID behind a call's '-') skips TAB, VT and FF
// before it as a blank would be skipped; a number that must begin with a digit takes a TAB as the
// blank between arguments, while a VT or FF there is part of the word and no digit.
#include "tests/support/compile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed {
namespace {

using test::CompileFixture;

// What a node gets from its lines: the block and the diagnostics.
struct Compiled {
    std::vector<std::uint8_t> block;
    std::string diagnostics;
};

// Compiles two lines a node needs, then the lines of text with every '%' replaced by space.
Compiled compile_with(const std::string& text, const std::string& space) {
    CompileFixture fixture;
    fixture.line("MYCALL qx1abc 0 9");
    fixture.line("MODE 1 1200");
    std::string line;
    for (const char c : text + "\n") {
        if (c == '\n') {
            fixture.line(line);
            line.clear();
        } else {
            line += c == '%' ? space : std::string(1, c);
        }
    }
    const std::uint8_t* bytes = fixture.block_bytes();
    return {std::vector<std::uint8_t>(bytes, bytes + kConfigBlockSize), fixture.diagnostics()};
}

// How an argument reads the white space in front of its number.
enum class Reading {
    number,      // read_number skips it
    call_ssid,   // parse_call skips it behind the '-'; a TAB also ends the word there
    digit_first, // a VT or FF is no digit
};

struct NumberArgument {
    const char* line; // '%' stands where the white space goes, in front of the number
    Reading reading;
    const char* vt_ff = ""; // digit_first: the diagnostic of a VT or FF, or "" for another block
};

const NumberArgument kArguments[] = {
    {"PARMS s %5 1", Reading::number},
    {"PARMS s 5 %1", Reading::number},
    {"PARMS t %30 1", Reading::number},
    {"PARMS t 30 %1", Reading::number},
    {"PARMS i %60", Reading::number},
    {"PARMS i 60 %1", Reading::number},
    {"MAIL qx1bbs-%5", Reading::call_ssid},
    {"LINKS 1 qx1xyz-%3", Reading::call_ssid},
    {"LINKS 1 qx1xyz-3\nLINKS qx1xyz-%3 qx2abc-%4", Reading::call_ssid},
    {"SPEED %12", Reading::digit_first, "\nLine   3: syntax error"},
    {"MODE %2 2400", Reading::digit_first, "\nLine   3: syntax error"},
    {"TERMINAL %1", Reading::digit_first, "\nLine   3: syntax error"},
    {"AX25 %1", Reading::digit_first, "\nLine   3: syntax error"},
    {"IO %3 1", Reading::digit_first, "\nLine   3: syntax error"},
    {"IO 3 %1", Reading::digit_first, "\nLine   3: syntax error"},
    {"SYSOP %1234", Reading::digit_first, "\nLine   3: syntax error"},
    {"MYCALL qx1abc %3 9", Reading::digit_first}, // no digit: the lowest SSID is 0
    {"MYCALL qx1abc 3 %9", Reading::digit_first},
};

TEST(NumberWhiteSpace, EveryNumberArgumentTakesWhiteSpaceAsItsReadingSays) {
    for (const NumberArgument& argument : kArguments) {
        SCOPED_TRACE(argument.line);
        // Behind a call's '-' the SSID follows at once; elsewhere a blank parts the arguments.
        const bool call = argument.reading == Reading::call_ssid;
        const Compiled plain = compile_with(argument.line, call ? "" : " ");
        const Compiled blank = compile_with(argument.line, " ");
        const Compiled tab = compile_with(argument.line, call ? "\t" : " \t");
        EXPECT_EQ(tab.block, blank.block) << "TAB";
        EXPECT_EQ(tab.diagnostics, blank.diagnostics) << "TAB";
        for (const char* other : {"\v", "\f"}) {
            SCOPED_TRACE(other[0] == '\v' ? "VT" : "FF");
            const Compiled spaced =
                compile_with(argument.line, (call ? "" : " ") + std::string(other));
            if (argument.reading != Reading::digit_first) {
                EXPECT_EQ(spaced.block, plain.block);
                EXPECT_EQ(spaced.diagnostics, plain.diagnostics);
            } else if (*argument.vt_ff != '\0') {
                EXPECT_EQ(spaced.diagnostics, argument.vt_ff);
            } else {
                EXPECT_NE(spaced.block, plain.block);
                EXPECT_EQ(spaced.diagnostics, plain.diagnostics);
            }
        }
    }
}

} // namespace
} // namespace rezed
