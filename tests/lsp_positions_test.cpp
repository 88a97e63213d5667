// Positions between the compiler's bytes and the editor's UTF-16 columns; file URIs; which
// files of a directory are its network's nodes.

#include "lsp/file_uri.h"
#include "lsp/network_files.h"
#include "lsp/text_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed::lsp {
namespace {

TEST(LspPositions, CountsUtf16UnitsOfValidUtf8AndOneForEveryOtherByte) {
    struct Case {
        std::string text;
        std::size_t bytes;
        std::uint32_t units;
    };
    const std::vector<Case> cases = {
        {"a", 1, 1},
        {"\xC3\xA4", 2, 1},             // a-umlaut
        {"\xE2\x82\xAC", 3, 1},         // euro sign
        {"\xF0\x9F\x93\xA1", 4, 2},     // satellite antenna: a surrogate pair
        {"\xC3", 1, 1},                 // a lead byte cut short
        {"\x80", 1, 1},                 // a continuation byte alone
        {"\xC0\xAF", 1, 1},             // an overlong '/'
        {"\xED\xA0\x80", 1, 1},         // a surrogate half
        {"\xF4\x90\x80\x80", 1, 1},     // past U+10FFFF
        {"\xE0\x9F\xBF", 1, 1},         // an overlong three-byte form
        {"\xF0\x8F\xBF\xBF", 1, 1},     // an overlong four-byte form
    };
    for (const Case& c : cases) {
        const Utf8Step step = utf8_step(c.text);
        EXPECT_EQ(step.bytes, c.bytes) << testing::PrintToString(c.text);
        EXPECT_EQ(step.units, c.units) << testing::PrintToString(c.text);
    }
}

TEST(LspPositions, ConvertsByteColumnsOfALineToUtf16AndBack) {
    // "* " a-umlaut, the satellite, "x": bytes 0 1 2-3 4-7 8, units 0 1 2 3-4 5.
    const std::string text = "MODE 1\r\n* \xC3\xA4\xF0\x9F\x93\xA1x\nEND";
    const TextLines lines(text);
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_EQ(lines.line(0), "MODE 1") << "the carriage return before the line feed is no column";
    EXPECT_EQ(lines.line(2), "END");
    EXPECT_EQ(lines.line(3), "");
    EXPECT_EQ(lines.start(1), 8u);
    EXPECT_EQ(lines.start(9), text.size());
    const std::vector<std::pair<std::size_t, std::uint32_t>> bytes_to_units = {
        {0, 0}, {2, 2}, {4, 3}, {8, 5}, {9, 6}, {99, 6}};
    for (const auto& [bytes, units] : bytes_to_units) {
        EXPECT_EQ(lines.utf16_column(1, bytes), units) << bytes;
    }
    const std::vector<std::pair<std::uint32_t, std::size_t>> units_to_bytes = {
        {0, 0}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {6, 9}, {40, 9}};
    for (const auto& [units, bytes] : units_to_bytes) {
        EXPECT_EQ(lines.byte_column(1, units), bytes) << units;
    }
}

TEST(LspFileUris, TakesPathsFromFileUrisAndEscapesThemBack) {
    EXPECT_EQ(path_of_uri("file:///work/net/QX1ABC.PAR"), "/work/net/QX1ABC.PAR");
    EXPECT_EQ(path_of_uri("file://localhost/a%20b/%C3%A4.par"), "/a b/\xC3\xA4.par");
    EXPECT_EQ(path_of_uri("file:///a%2fb/%c3%a4.par"), "/a/b/\xC3\xA4.par") << "lower-case escapes";
    EXPECT_EQ(path_of_uri("FILE:///x%2"), "/x%2") << "an escape cut short stays as written";
    EXPECT_EQ(path_of_uri("file:///x.par#frag"), "/x.par");
    EXPECT_FALSE(path_of_uri("untitled:Untitled-1"));
    EXPECT_FALSE(path_of_uri("file://server/share/x.par")) << "another machine's file";
    EXPECT_FALSE(path_of_uri("file:///a%00b")) << "no path holds a NUL";
    EXPECT_EQ(uri_of_path("/a b/\xC3\xA4-1_x.~PAR"), "file:///a%20b/%C3%A4-1_x.~PAR");
    EXPECT_EQ(path_of_uri(uri_of_path("/%#?\x01")), "/%#?\x01");
}

TEST(LspNetworkFiles, TakesParameterFilesAndImagesInNameOrderAndAParameterFileBeforeItsImage) {
    EXPECT_EQ(network_file_names({"b.bin", "QX2.PAR", "notes.txt", "a.par", "A.BIN", "qx2.bin",
                                  ".PAR", "c.Bin", "x.PARX"}),
              (std::vector<std::string>{"QX2.PAR", "a.par", "b.bin", "c.Bin"}));
}

} // namespace
} // namespace rezed::lsp
