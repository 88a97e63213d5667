/*
 * Compiles short parameter files made of LINKS lines and compares the diagnostics and the bytes of
 * the resulting configuration block with what each case expects. A case gives its lines, the
 * diagnostic text and a list of patches, and row() works out the patch of one link table row, so
 * that cases speak of rows and not of offsets. The lines of one case build on each other: an
 * earlier line fills the row that a later one updates or routes via. The test of a file name with
 * an SSID uses a compile fixture directly, because the node's default call comes from that name.
 */
#include "tests/support/block_cases.h"

#include <gtest/gtest.h>

namespace rezed {
namespace {

using test::check_line_case;
using test::check_line_cases;
using test::error_at;
using test::kSyntax;
using test::LineCase;
using test::Master;
using test::Patch;
using test::warning_at;

// The message texts of a refused or doubtful link. The cases wrap them in error_at or warning_at
// with a line number counted from 1; a full table is the one that is only a warning.
const char* const kCantLink = "can't link";
const char* const kFull = "link table full";
const char* const kWithoutSsid = "can't link without SSID";
const char* const kUnknown = "unknown link parameter";

// Link row r: the call (six characters and the SSID byte), route and link_param.
Patch row(std::size_t r, const std::string& six, std::uint8_t ssid, std::uint8_t route,
          std::uint8_t param) {
    // The table starts at byte 120 of the block and a row takes 9 bytes: 7 of the call field, then
    // route and parameter. Row 2 thus starts at 138, with its route at 145 and its parameter at
    // 146.
    Patch patch{120 + 9 * r, std::vector<std::uint8_t>(six.begin(), six.end())};
    // Short calls are padded with blanks as the compiler stores them: "QXA" becomes QXA and three
    // blanks. Without this the three bytes below would land inside the call.
    patch.bytes.resize(6, ' ');
    patch.bytes.insert(patch.bytes.end(), {ssid, route, param});
    return patch;
}

// The SSID byte is 0x00 for a call written without SSID and 0x30 plus the number otherwise, so -5
// gives 0x35 and -15 gives 0x3F. A line reuses a row when call and port agree and the SSIDs are
// compatible; the later line then decides parameter and SSID byte.
TEST(LinksCommand, EntersAndUpdatesRowsByCallAndRoute) {
    const LineCase cases[] = {
        {"new row", {"LINKS 1 qx2abc"}, "", {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"parameter updated",
         {"LINKS 1 qx2abc", "L 1 qx2abc $"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0x01)}},
        {"parameter cleared",
         {"LINKS 1 qx2abc $", "LINKS 1 qx2abc"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"other port, own row",
         {"LINKS 1 qx2abc", "LINKS 2 qx2abc"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0), row(1, "QX2ABC", 0x00, 2, 0)}},
        {"port 0, normal master", {"LINKS 0 qx2def"}, "", {row(0, "QX2DEF", 0x00, 0, 0)}},
        {"port 15", {"LINKS 15 qx2def-15"}, "", {row(0, "QX2DEF", 0x3F, 15, 0)}},
        {"SSID given to a row without",
         {"LINKS 1 qx2abc", "LINKS 1 qx2abc-5"},
         "",
         {row(0, "QX2ABC", 0x35, 1, 0)}},
        {"no SSID is SSID 0, not SSID 5",
         {"LINKS 1 qx2abc-5", "LINKS 1 qx2abc"},
         "",
         {row(0, "QX2ABC", 0x35, 1, 0), row(1, "QX2ABC", 0x00, 1, 0)}},
        {"SSID 9 is not SSID 1",
         {"LINKS 1 qx2abc-1", "LINKS 1 qx2abc-9"},
         "",
         {row(0, "QX2ABC", 0x31, 1, 0), row(1, "QX2ABC", 0x39, 1, 0)}},
        {"SSID 0 written without",
         {"LINKS 1 qx2abc-0", "LINKS 1 qx2abc"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"call not checked", {"LINKS 1 #abc"}, "", {row(0, "      ", 0x00, 1, 0)}},
        {"missing call", {"LINKS 1"}, error_at(1, kSyntax)},
        {"call is a comment", {"LINKS 1 *"}, error_at(1, kSyntax)},
        {"call is a glued comment", {"LINKS 1 ;note"}, error_at(1, kSyntax)},
    };
    check_line_cases(cases);
}

// A port is stored in the route byte as its number, a way via another row as 0x80 plus that row's
// number: via row 1 gives 0x81. In the last case the first list of rows belongs to the
// solomaster's block and the second to the normal master's.
TEST(LinksCommand, RoutesViaTheFirstMatchingRow) {
    // The way is looked up among the calls of the table first and read as a port only when no row
    // matches, so 2qx1 alone means port 2. The number 4294967297 is 2^32 + 1 and must not be cut
    // down to port 1; as a call, its first six characters count.
    const LineCase cases[] = {
        {"via a station",
         {"LINKS 1 qx2abc", "LINKS 2 qx2abc", "LINKS qx2abc qx3def >"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0), row(1, "QX2ABC", 0x00, 2, 0),
          row(2, "QX3DEF", 0x00, 0x80, 0x06)}}, // via row 0, the first that matches
        {"way without SSID skips an SSID row",
         {"LINKS 1 qx2abc-3", "LINKS 2 qx2abc", "LINKS qx2abc qx3def"},
         "",
         {row(0, "QX2ABC", 0x33, 1, 0), row(1, "QX2ABC", 0x00, 2, 0),
          row(2, "QX3DEF", 0x00, 0x81, 0)}},
        {"way without SSID, only an SSID row",
         {"LINKS 1 qx2abc-3", "LINKS qx2abc qx3def"},
         error_at(2, kCantLink),
         {row(0, "QX2ABC", 0x33, 1, 0)}},
        {"way with the row's SSID",
         {"LINKS 1 qx2abc-3", "LINKS qx2abc-3 qx3def"},
         "",
         {row(0, "QX2ABC", 0x33, 1, 0), row(1, "QX3DEF", 0x00, 0x80, 0)}},
        {"way with an SSID, row without",
         {"LINKS 1 qx2abc", "LINKS qx2abc-7 qx3def"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0), row(1, "QX3DEF", 0x00, 0x80, 0)}},
        {"chain",
         {"LINKS 1 qx2abc", "LINKS qx2abc qx3def", "LINKS qx3def qx4ghi"},
         "",
         {row(0, "QX2ABC", 0x00, 1, 0), row(1, "QX3DEF", 0x00, 0x80, 0),
          row(2, "QX4GHI", 0x00, 0x81, 0)}},
        {"a call beats a port number",
         {"LINKS 1 2qx1", "LINKS 2qx1 qx2def"},
         "",
         {row(0, "2QX1  ", 0x00, 1, 0), row(1, "QX2DEF", 0x00, 0x80, 0)}},
        {"port when no call matches", {"LINKS 2qx1 qx2def"}, "", {row(0, "QX2DEF", 0x00, 2, 0)}},
        {"a huge number found as a call",
         {"LINKS 1 4294967297", "LINKS 4294967297 qx2def"},
         "",
         {row(0, "429496", 0x00, 1, 0), row(1, "QX2DEF", 0x00, 0x80, 0)}},
        {"unknown station", {"LINKS qx9zzz qx2def"}, error_at(1, kCantLink)},
        {"port 16", {"LINKS 16 qx2def"}, error_at(1, kCantLink)},
        {"port wraps to 1 in 32 bits", {"LINKS 4294967297 qx2def"}, error_at(1, kCantLink)},
        {"negative port", {"LINKS -1 qx2def"}, error_at(1, kCantLink)},
        {"nothing", {"LINKS"}, error_at(1, kCantLink)},
        {"port 0, solomaster",
         {"SOLO", "LINKS 0 qx2def"},
         error_at(2, kCantLink),
         {},
         Master::solo},
        {"port 1, solomaster",
         {"SOLO", "LINKS 1 qx2def"},
         "",
         {row(0, "QX2DEF", 0x00, 1, 0)},
         Master::solo},
        // A late SOLO switches to the solomaster's own table, which holds none of the rows of
        // the normal master's: its first link takes row 0, and the earlier call is no way.
        {"links before a late SOLO stay with the normal master",
         {"LINKS 1 qx2abc", "SOLO", "LINKS 2 qx2def", "LINKS qx2abc qx3ghi"},
         error_at(2, "SOLO must be first command in file") + error_at(4, kCantLink),
         {row(0, "QX2DEF", 0x00, 2, 0)},
         Master::solo,
         {row(0, "QX2ABC", 0x00, 1, 0)}},
    };
    check_line_cases(cases);
}

// The refusal depends on the node's call at the moment the LINKS line is read, so a MYCALL further
// down does not undo a link. Writing -0 is enough to pass: the row then holds 0x30 and not 0x00.
TEST(LinksCommand, RefusesTheNodesOwnCallWithoutSsid) {
    const LineCase cases[] = {
        {"default call from the file name", {"LINKS 1 qx1abc"}, error_at(1, kWithoutSsid)},
        {"own call with SSID", {"LINKS 1 qx1abc-1"}, "", {row(0, "QX1ABC", 0x31, 1, 0)}},
        {"own call with SSID 0", {"LINKS 1 qx1abc-0"}, "", {row(0, "QX1ABC", 0x30, 1, 0)}},
        {"call set by MYCALL",
         {"MYCALL qx3nod", "LINKS 1 qx3nod"},
         error_at(2, kWithoutSsid),
         {{0, {'Q', 'X', '3', 'N', 'O', 'D', 0}}, {8, {0, 0}}}}, // mycall, ssid_low, ssid_high
        {"MYCALL after the link",
         {"LINKS 1 qx3nod", "MYCALL qx3nod"},
         "",
         {row(0, "QX3NOD", 0x00, 1, 0), {0, {'Q', 'X', '3', 'N', 'O', 'D', 0}}, {8, {0, 0}}}},
    };
    check_line_cases(cases);
}

// A file name with a suffix gives the default call an SSID byte: the six characters alone make
// the call written without SSID the node's own.
TEST(LinksCommand, RefusesTheOwnCallOfAFileNameWithAnSsid) {
    const std::pair<const char*, std::string> cases[] = {
        {"LINKS 1 qx1abc", error_at(1, kWithoutSsid)},
        {"LINKS 1 qx1abc-3", ""},
    };
    for (const auto& [line, diagnostics] : cases) {
        // Each line gets a fixture of its own, since a row left by the first would hide whether
        // the second wrote row 0.
        test::CompileFixture fixture("QX1ABC-3.PAR");
        fixture.line(std::string(line) + "\n");
        EXPECT_EQ(fixture.diagnostics(), diagnostics) << line;
        // A refused line must leave row 0 free, and an accepted one must fill it; checking the
        // message alone would miss a row written despite the error.
        EXPECT_EQ(fixture.block().link(0).is_free(), !diagnostics.empty()) << line;
    }
}

TEST(LinksCommand, StoresTheCodeOfTheParameterCharacter) {
    // Only the first character of the word counts, so "$x" stores the code of "$". A word that
    // begins with ";" or "*" is a comment and leaves the code 0.
    const std::pair<const char*, std::uint8_t> codes[] = {
        {"$", 0x01}, {"#", 0x81}, {"@", 0x08},  {"-", 0x02},  {"!", 0x04},
        {">", 0x06}, {")", 0x86}, {"$x", 0x01}, {";x", 0x00}, {"*", 0x00},
    };
    for (const auto& [param, code] : codes) {
        check_line_case({param,
                         {std::string("LINKS 1 qx2abc ") + param + " more words"},
                         "",
                         {row(0, "QX2ABC", 0x00, 1, code)}});
    }
    // An unknown parameter is an error, yet the row is written with code 0, and later lines may
    // route via it. The byte 0xA4 is negative where char is signed, so a lookup by character has
    // to cope with that.
    const LineCase cases[] = {
        {"unknown, row written",
         {"LINKS 1 qx2abc x"},
         error_at(1, kUnknown),
         {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"no case folding",
         {"LINKS 1 qx2abc D"},
         error_at(1, kUnknown),
         {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"byte from 0x80 up",
         {"LINKS 1 qx2abc \xA4"},
         error_at(1, kUnknown),
         {row(0, "QX2ABC", 0x00, 1, 0)}},
        {"unknown, row usable as a way",
         {"LINKS 1 qx2abc %", "LINKS qx2abc qx3def"},
         error_at(1, kUnknown),
         {row(0, "QX2ABC", 0x00, 1, 0), row(1, "QX3DEF", 0x00, 0x80, 0)}},
    };
    check_line_cases(cases);
}

// Link lines for n different neighbours on port 1, and the rows they fill.
void fill_table(std::size_t n, LineCase& c) {
    // The calls run QXA, QXB and so on, one letter per row, so n may not go beyond 26. Row i
    // expects call i because free rows are filled from the top.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string call = "QX" + std::string(1, char('A' + i));
        c.lines.push_back("LINKS 1 " + call);
        c.block.push_back(row(i, call, 0x00, 1, 0));
    }
}

TEST(LinksCommand, FillsNineteenRowsOfTheNormalMasterAndTwentyOfTheSolomaster) {
    // The normal master's row 19 would overlap its entry code: the whole-block
    // comparison shows that it keeps its supplied bytes.
    LineCase normal{"normal master full", {}, warning_at(20, kFull)};
    fill_table(19, normal);
    normal.lines.push_back("LINKS 1 qx9zzz");
    check_line_case(normal);

    LineCase solo{"solomaster full", {"SOLO"}, warning_at(22, kFull), {}, Master::solo};
    fill_table(20, solo);
    solo.lines.push_back("LINKS 1 qx9zzz");
    check_line_case(solo);

    LineCase update{"update in a full table", {}, warning_at(20, kFull)};
    fill_table(19, update);
    update.lines.push_back("LINKS qxa qx1abc"); // full comes before the own-call test
    // A line that finds its call and port in the table needs no free row, so it still works when
    // the table is full and gives no warning.
    update.lines.push_back("LINKS 1 qxa #");
    // Takes the place of the patch that fill_table made for row 0, because the update leaves "#",
    // code 0x81, in that row.
    update.block[0] = row(0, "QXA", 0x00, 1, 0x81);
    check_line_case(update);
}

} // namespace
} // namespace rezed
