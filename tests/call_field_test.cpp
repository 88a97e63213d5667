/*
 * Checks the seven-byte call field in tables that pair an input with the bytes or text expected.
 * Text goes through parse_call and, for the same input, through read_call, whose packed value must
 * agree with load_call and survive store_call. The formatting, comparing and copying tests start
 * from fields built byte by byte with call_of, so they do not depend on the parser.
 */
#include "image/call_field.h"

#include <gtest/gtest.h>

#include <string>

namespace rezed {
namespace {

// The six characters are copied by count, not up to a terminator, so short calls must be padded
// with blanks by the caller; this is also what lets a string of six NUL bytes through.
CallField call_of(const char* six, std::uint8_t ssid) {
    CallField call;
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        call[i] = static_cast<std::uint8_t>(six[i]);
    }
    call[kCallSsidByte] = ssid;
    return call;
}

struct ParseCase {
    const char* text;
    const char* characters; // the six stored call characters
    std::uint8_t ssid;
    const char* rest; // where the line's word goes on: behind the call characters
};

// The SSID byte is 0 without a hyphen, else 0x30 plus the low four bits of the number: 15 gives
// 0x3F, 16 gives 0x30 again, and -1 from "--1" gives 0x3F.
TEST(ParseCall, StoresSixCallCharactersAndTheSsidByteAndStopsBehindThem) {
    const ParseCase cases[] = {
        {"qx1abc-3", "QX1ABC", 0x33, "-3"},
        {"QX1ABC \n", "QX1ABC", 0, " \n"},
        {"QX1ABC", "QX1ABC", 0, ""},
        {"ab-3", "AB    ", 0x33, "-3"},
        {"qx1abc-15", "QX1ABC", 0x3F, "-15"},
        {"qx1abc-16", "QX1ABC", 0x30, "-16"}, // only the low four bits count
        {"qx1abc-", "QX1ABC", 0x30, "-"},
        {"qx1abc-x", "QX1ABC", 0x30, "-x"},
        {"qx1abc- 3", "QX1ABC", 0x33, "- 3"}, // white space after the hyphen is skipped
        {"qx1abc--1", "QX1ABC", 0x3F, "--1"},
        {"qx1abcd", "QX1ABC", 0, "d"},     // a seventh character is not consumed
        {"qx1abcd-5", "QX1ABC", 0, "d-5"}, // so its suffix is lost
        {"qx1.ab", "QX1   ", 0, ".ab"},
        {"q?1abc", "Q?1ABC", 0, ""},
        {"", "      ", 0, ""},
        {";note", "      ", 0, ";note"},
        {"*", "      ", 0, "*"},
        {"-5", "      ", 0x35, "-5"},
        {"C:\\NODE\\QX1ABC.PAR", "C     ", 0, ":\\NODE\\QX1ABC.PAR"},
        {"QX1ABC-3.PAR", "QX1ABC", 0x33, "-3.PAR"},
        {"\xC4QX", "      ", 0, "\xC4QX"}, // bytes from 0x80 up are no call characters
    };
    for (const ParseCase& c : cases) {
        CallField call;
        // A filler found in none of the expected fields exposes any byte that parse_call leaves
        // unwritten, such as the blanks behind a short call.
        call.fill(0xEE);
        EXPECT_STREQ(parse_call(c.text, call), c.rest) << c.text;
        EXPECT_EQ(std::string(call.begin(), call.begin() + 6), c.characters) << c.text;
        EXPECT_EQ(call[kCallSsidByte], c.ssid) << c.text;
        // The packed reading gives the same field and stops at the same place.
        const ReadCall read = read_call(c.text);
        EXPECT_STREQ(read.end, c.rest) << c.text;
        EXPECT_EQ(read.field, load_call(call)) << c.text;
        CallField stored;
        store_call(stored, read.field);
        EXPECT_EQ(stored, call) << c.text;
    }
}

struct FormatCase {
    CallField call;
    const char* text;
};

// A control byte takes two places, '^' and the character 0x40 above it, so 0x01 shows as ^A, while
// 0xFF passes unchanged.
TEST(FormatCall, ShowsTheCallWithoutBlanksAndWithItsSsid) {
    const FormatCase cases[] = {
        {call_of("QX1ABC", 0x33), "QX1ABC-3"},
        {call_of("AB    ", 0x30), "AB"}, // SSID 0 is never shown
        {call_of("QX1ABC", 0x00), "QX1ABC"},
        {call_of("QX1ABC", 0x3F), "QX1ABC-15"},
        {call_of("QX1ABC", 0x3A), "QX1ABC-10"},
        {call_of("A B C ", 0x00), "ABC"}, // blanks vanish wherever they stand
        {call_of("\x01QX   ", 0), "^AQX"},
        {call_of("\0\0\0\0\0\0", 0), "^@^@^@^@^@^@"},
        {call_of("\xFF\xFF\xFF\xFF\xFF\xFF", 0xFF), "\xFF\xFF\xFF\xFF\xFF\xFF-15"},
    };
    for (const FormatCase& c : cases) {
        CallText text;
        format_call(c.call, text);
        EXPECT_STREQ(text.data(), c.text);
    }
}

TEST(FormatCall, LongestTextFitsTheBuffer) {
    CallText text;
    // With no zero byte in the buffer beforehand, the text ends in the right place only if
    // format_call writes the terminator itself.
    text.fill('#');
    format_call(call_of("\x1F\x1F\x1F\x1F\x1F\x1F", 0x3F), text);
    EXPECT_STREQ(text.data(), "^_^_^_^_^_^_-15");
    // Six characters of two places, "-15" and the terminator make 12 + 3 + 1 = 16, which must fill
    // the buffer exactly.
    EXPECT_EQ(std::string(text.data()).size() + 1, kCallTextSize);
}

struct DiffersCase {
    CallField a;
    CallField b;
    bool differs;
};

// Only a byte of 0x00 is the wildcard. 0x30 is an explicit SSID 0 and therefore differs from 0x33.
TEST(CallDiffers, FieldWithoutSsidMatchesAnySsid) {
    const DiffersCase cases[] = {
        {call_of("QX1ABC", 0x00), call_of("QX1ABC", 0x33), false},
        {call_of("QX1ABC", 0x30), call_of("QX1ABC", 0x00), false},
        {call_of("QX1ABC", 0x33), call_of("QX1ABC", 0x33), false},
        {call_of("QX1ABC", 0x30), call_of("QX1ABC", 0x33), true},
        {call_of("QX1ABC", 0x33), call_of("QX1ABD", 0x33), true},
        {call_of("QX1ABC", 0x00), call_of("qx1abc", 0x00), true},  // no case folding
        {call_of("QX1ABC", 0x43), call_of("QX1ABC", 0x33), false}, // low four bits only
    };
    for (const DiffersCase& c : cases) {
        EXPECT_EQ(call_differs(c.a, c.b), c.differs);
        // The wildcard may stand on either side, so swapping the arguments must not change the
        // answer.
        EXPECT_EQ(call_differs(c.b, c.a), c.differs);
    }
}

TEST(CopyCall, CopiesAllSevenBytesAndLeavesItselfAlone) {
    CallField source = call_of("QX1ABC", 0x35);
    CallField destination = call_of("ZZZZZZ", 0);
    copy_call(destination, source);
    EXPECT_EQ(destination, source);
    copy_call(source, source);
    EXPECT_EQ(source, call_of("QX1ABC", 0x35));
}

} // namespace
} // namespace rezed
