// The list file's report, rendered from blocks filled byte by byte, and the
// DOS text around it (header lines, CR LF line ends).
#include "image/list_file.h"
#include "image/list_report.h"

#include "tests/support/compile_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rezed {
namespace {

// Stores seven call-field bytes as written: six characters and the SSID byte.
void set_call(CallFieldRef call, const char (&bytes)[8]) {
    std::memcpy(call.data(), bytes, kCallFieldSize);
}

void set_link(ConfigBlock block, std::size_t row, const char (&call)[8], std::uint8_t route,
              std::uint8_t link_param) {
    const LinkEntry link = block.link(row);
    set_call(link.call(), call);
    link.set_route(route);
    link.set_link_param(link_param);
}

void define_channel(ConfigBlock block, std::size_t ch, std::uint16_t baud, std::uint16_t flags) {
    block.set_channel_baud(ch, baud);
    block.set_channel_flags(ch, flags);
}

constexpr const char* kParameterFileLine = "Parameter File: QX1ABC.PAR\n\n";

std::string render(test::CompileFixture& fixture, ConfigBlock block) {
    const ListSource source{block, fixture.images().channel_mode_table,
                            is_solo_block(fixture.images(), block)};
    return render_list_report(source, kParameterFileLine);
}

// A normal-master node with every part of the report filled: links by port
// and via another row, two channels with and without a user SSID, one output.
TEST(ListReport, RendersAFullNormalMasterReportExactly) {
    test::CompileFixture fixture("QX1ABC.PAR"); // mycall QX1ABC, SSIDs 0 to 15
    const ConfigBlock block = fixture.block();
    block.set_master_speed(2);
    block.set_ssid_high(9);
    set_call(block.mail_call(), "QX1BBS\x31");
    block.set_sysop_number(1234);
    block.set_infobox_timeout(60);
    set_link(block, 0, "QX1XYZ\x32", 1, 0x81);   // port 1, '#'
    set_link(block, 1, "QX2ABC\0", 0x80 + 0, 0); // via row 0
    block.set_channel_ssid(1, 5);
    define_channel(block, 1, 12, 0x1000); // 1200 baud, d
    fixture.images().channel_mode_table[1] = 1;
    block.set_channel_txd(2, 30);
    define_channel(block, 2, 96, 0x0000); // 9600 baud, no letter
    fixture.images().channel_mode_table[2] = 0;
    block.set_io_bits(0x0001);

    EXPECT_EQ(render(fixture, block), "***** KIVO/Koravel V3.3f Configuration *****\n"
                                      "\n"
                                      "Parameter File: QX1ABC.PAR\n"
                                      "\n"
                                      "Master Speed = 8 MHz\n"
                                      "\n"
                                      "Mycall: QX1ABC  SSIDs: 0-9\n"
                                      "BBS call: QX1BBS-1\n"
                                      "Sysop Number: 1234\n"
                                      "Infobox Timeout: 60 Minutes\n"
                                      "\n"
                                      "Links:\n"
                                      "    QX1XYZ-2   P1  #\n"
                                      "    QX2ABC     via QX1XYZ-2 \n"
                                      "\n"
                                      "Parameter:\n"
                                      "    Channel SSID Txd   Mode\n"
                                      "      1       5   25   1200d   TNC Emulation\n"
                                      "      2      --   30   9600   AX25\n"
                                      "\n"
                                      "Binary Outputs:  0000 0000 0000 0001\n");
}

// A solomaster block with the defaults left where they fall and every
// column at its edges.
TEST(ListReport, RendersASolomasterBlockWithDefaultsAndEdges) {
    test::CompileFixture fixture("QX1ABC.PAR");
    const ConfigBlock block = config_block_of(fixture.images().solo);
    set_call(block.mycall(), "QX1A  \0"); // as MYCALL qx1a stores it
    block.set_ssid_low(2);
    block.set_ssid_high(7);
    block.set_master_speed(4);
    // mail_call, sysop_number and infobox_timeout keep their defaults.
    set_link(block, 0, "QX1XYZ\x30", 3, 0);           // -0 written, no parameter
    set_link(block, 1, "QX2ABC\x35", 0x80 + 0, 0x01); // via a -0 row, '$'
    set_link(block, 3, "QX3XYZ\0", 15, 0x07);         // after a free row; unknown code
    set_link(block, 19, "QX9ABC\x3F", 12, 0x86);      // the solomaster's last row, ')'
    define_channel(block, 0, 12, 0x0000);             // the solomaster has no channel 0
    block.set_channel_ssid(1, 99);                    // taken away by PARMS s
    define_channel(block, 1, 1152, 0x7F06);           // every letter
    fixture.images().channel_mode_table[1] = 0;
    block.set_channel_ssid(3, 15);
    block.set_channel_txd(3, 0);
    define_channel(block, 3, 3, 0x6000); // t and r; no card program chosen
    block.set_channel_baud(4, 12);       // bit 15 still set: not defined
    block.set_channel_ssid(15, 0);
    block.set_channel_txd(15, 255);
    define_channel(block, 15, 96, 0x0800);
    fixture.images().channel_mode_table[15] = 1;
    block.set_io_bits(0x8000);

    EXPECT_EQ(render(fixture, block), "***** KIVO/Koravel V3.3f Configuration *****\n"
                                      "\n"
                                      "Parameter File: QX1ABC.PAR\n"
                                      "\n"
                                      "Solo Master Speed = 16 MHz\n"
                                      "\n"
                                      "Mycall: QX1A    SSIDs: 2-7\n"
                                      "BBS call undefined\n"
                                      "Sysop Number: 65535\n"
                                      "No Infobox Timeout\n"
                                      "\n"
                                      "Links:\n"
                                      "    QX1XYZ-0   P3  \n"
                                      "    QX2ABC-5   via QX1XYZ $\n"
                                      "    QX3XYZ     P15  \n"
                                      "    QX9ABC-15  P12 )\n"
                                      "\n"
                                      "Parameter:\n"
                                      "    Channel SSID Txd   Mode\n"
                                      "      1      --   25 115200ysmucdtrz   AX25\n"
                                      "      3      15    0    300tr\n"
                                      "     15       0  255   9600z   TNC Emulation\n"
                                      "\n"
                                      "Binary Outputs:  1000 0000 0000 0000\n");
}

// The text between "Links:" and the blank line before "Parameter:".
std::string links_section(const std::string& report) {
    const std::size_t begin = report.find("Links:") + std::strlen("Links:");
    return report.substr(begin, report.find("\n\nParameter:") - begin);
}

TEST(ListReport, ShowsEachLinkParameterCodeAsItsCharacter) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x81, "#"}, {0x01, "$"}, {0x02, "-"}, {0x08, "@"}, {0x04, "!"},
        {0x06, ">"}, {0x86, ")"}, {0x00, ""},  {0x80, " "}, {0xFF, " "},
    };
    for (const auto& [code, shown] : cases) {
        test::CompileFixture fixture;
        set_link(fixture.block(), 0, "QX1XYZ\0", 1, code);
        EXPECT_EQ(links_section(render(fixture, fixture.block())),
                  std::string("\n    QX1XYZ     P1  ") + shown)
            << "code " << int(code);
    }
}

TEST(ListReport, EmptyLinkTableLeavesTheHeadingAlone) {
    test::CompileFixture fixture;
    EXPECT_NE(render(fixture, fixture.block()).find("\n\nLinks:\n\nParameter:\n"),
              std::string::npos);
}

TEST(ListReport, AViaRoutePastTheTableNeverReadsBeyondIt) {
    // Only an image read back can hold such a row; its route is shown, not followed.
    test::CompileFixture fixture;
    set_link(fixture.block(), 0, "QX1XYZ\0", 0x80 + 25, 0);
    EXPECT_EQ(links_section(render(fixture, fixture.block())), "\n    QX1XYZ     via row 25 ");
}

// The channel lines without the heading.
std::string channel_lines(const std::string& report) {
    const std::string heading = "    Channel SSID Txd   Mode";
    const std::size_t begin = report.find(heading) + heading.size();
    return report.substr(begin, report.find("\n\nBinary Outputs:") - begin);
}

TEST(ListReport, ShowsEachModeBitAsItsLetter) {
    const std::pair<std::uint16_t, const char*> cases[] =
        {
            {0x0002, "y"}, {0x0004, "s"}, {0x0400, "m"}, {0x0200, "u"},
            {0x0100, "c"}, {0x1000, "d"}, {0x2000, "t"}, {0x4000, "r"},
            {0x0800, "z"}, {0x0000, ""},  {0x00F9, ""}, // bits no letter stands for
        };
    for (const auto& [flags, letters] : cases) {
        test::CompileFixture fixture;
        define_channel(fixture.block(), 0, 12, flags);
        EXPECT_EQ(channel_lines(render(fixture, fixture.block())),
                  std::string("\n      0      --   25   1200") + letters)
            << "flags " << flags;
    }
}

TEST(ListReport, NormalMasterListsChannelZero) {
    test::CompileFixture fixture;
    define_channel(fixture.block(), 0, 192, 0x0000);
    fixture.block().set_channel_ssid(0, 16); // the first value that is no SSID
    EXPECT_EQ(channel_lines(render(fixture, fixture.block())), "\n      0      --   25  19200");
}

// The line that starts with prefix, without its line feed.
std::string line_starting(const std::string& report, const std::string& prefix) {
    const std::size_t begin = report.find("\n" + prefix) + 1;
    return report.substr(begin, report.find('\n', begin) - begin);
}

TEST(ListReport, MycallFromAFileNameWithSsidShowsTheSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"QX1ABC-3.PAR", "Mycall: QX1ABC-3  SSIDs: 0-15"},
        {"QX1ABC-0.PAR", "Mycall: QX1ABC-0  SSIDs: 0-15"},
        {"AB-12.PAR", "Mycall: AB    -12  SSIDs: 0-15"},
        {"NODE.PAR", "Mycall: NODE    SSIDs: 0-15"},
    };
    for (const auto& [name, line] : cases) {
        test::CompileFixture fixture(name);
        EXPECT_EQ(line_starting(render(fixture, fixture.block()), "Mycall:"), line) << name;
    }
}

TEST(ListReport, MailCallOfBlanksShowsNothingBehindTheLabel) {
    test::CompileFixture fixture;
    set_call(fixture.block().mail_call(), "      \0"); // MAIL followed by a comment
    EXPECT_EQ(line_starting(render(fixture, fixture.block()), "BBS call"), "BBS call: ");
}

TEST(ListFile, HeaderShowsTheDateWithFourDigitYearAndTheParameterFile) {
    const LocalTime now{.day = 5, .month = 3, .year = 2026, .hour = 9, .minute = 7};
    EXPECT_EQ(list_header_lines(now, "CFG\\NODE.PAR"), "Compilation Date/Time: 05.03.2026 09:07\n"
                                                       "Parameter File: CFG\\NODE.PAR\n"
                                                       "\n");
}

TEST(ListFile, WritesEveryLineFeedAsCarriageReturnAndLineFeed) {
    EXPECT_EQ(with_dos_line_ends("a\nb\n\nc"), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(with_dos_line_ends(""), "");
}

} // namespace
} // namespace rezed
