// rezed-inspect on dumps as EPROM programmers and other tools write them, on several images in
// one run, and comparing two images, or an image and a parameter file, in the report's terms.
#include "tests/support/reference_checksums.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rezed {
namespace {

// changed_node looks up whole lines of this file by their exact text, and the diff tests show its
// values as the old side, so an edit here must be carried into the Change table. Its single END
// line marks where added lines go.
constexpr const char* kNode = "MYCALL qx1abc 0 9\n"
                              "SPEED 8\n"
                              "SYSOP 1234\n"
                              "MAIL qx1bbs-1\n"
                              "MODE 1 1200 d\n"
                              "PARMS s 5 1\n"
                              "TERMINAL 1\n"
                              "LINKS 1 qx1xyz-2 #\n"
                              "END\n";

ProcessResult inspect(const ScratchDir& dir, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {REZED_INSPECT_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_process(argv, {.working_dir = dir.path()});
}

// NODE.PAR compiled by rezed into NODE.BIN, NODE.HEX and NODE.S19.
void compile_all_formats(const ScratchDir& dir) {
    // Google Test allows a fatal assertion only in a function that returns void, and it leaves
    // this helper alone: the calling test goes on after it.
    ASSERT_TRUE(dir.write_file("NODE.PAR", kNode));
    for (const char* format : {"--format=bin", "--format=ihex", "--format=srec"}) {
        const ProcessResult run =
            run_process({REZED_EXE, "-q", "-y", format, "NODE.PAR"}, {.working_dir = dir.path()});
        ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    }
}

// The report without its first check, the one on how the file was read.
std::string without_reading_check(const std::string& report) {
    // The heading with its newline is 8 characters long, so checks + 8 is the start of the first
    // check, and the newline found from there is its end. The heading stays and that one line
    // goes. The report must contain the heading.
    const std::size_t checks = report.find("Checks:\n");
    const std::size_t first = report.find('\n', checks + 8);
    return report.substr(0, checks + 8) + report.substr(first + 1);
}

TEST(InspectDumps, ADumpInAnyFormatIsReportedAsTheRawImage) {
    const ScratchDir dir;
    compile_all_formats(dir);
    const std::string raw = dir.read_file("NODE.BIN").value_or("");
    const ProcessResult bin = inspect(dir, {"NODE.BIN"});
    EXPECT_EQ(bin.exit_status, 0);
    EXPECT_NE(bin.stdout_text.find("\n" + test::reference_checksums_line(raw) + "\n"),
              std::string::npos);
    // 65536 bytes in records of 32 bytes make 2048 data records. The line ranges also count the
    // lines that carry no data: one in the HEX file, three in the S19 file.
    struct Case {
        const char* name;
        const char* reading; // the first check
    } cases[] = {
        {"NODE.HEX", "    ok     Intel HEX dump: expected data records covering 0x0000-0xFFFF "
                     "once, found 2048 data records on lines 1-2049\n"},
        {"NODE.S19", "    ok     S-records dump: expected data records covering 0x0000-0xFFFF "
                     "once, found 2048 data records on lines 1-2051\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult text = inspect(dir, {c.name});
        EXPECT_EQ(text.exit_status, 0) << c.name;
        EXPECT_NE(text.stdout_text.find("Checks:\n" + std::string(c.reading)), std::string::npos)
            << text.stdout_text;
        // The raw image's report serves as the model: without its reading check, and with the 8
        // characters of NODE.BIN replaced by the dump's name, it must equal the dump's report to
        // the byte.
        std::string expected = without_reading_check(bin.stdout_text);
        expected.replace(expected.find("NODE.BIN"), 8, c.name);
        EXPECT_EQ(without_reading_check(text.stdout_text), expected) << c.name;
    }
}

// srec_cat writes each format with its own record layout; read back, they are the same image.
TEST(InspectDumps, ReadsTheDumpsAnotherToolWrites) {
    const ScratchDir dir;
    compile_all_formats(dir);
    const ProcessResult bin = inspect(dir, {"NODE.BIN"});
    for (const char* format : {"-Intel", "-Motorola"}) {
        const ProcessResult convert = run_process(
            {REZED_SREC_CAT, dir.file("NODE.BIN"), "-Binary", "-o", dir.file("OTHER.TXT"), format});
        ASSERT_EQ(convert.exit_status, 0) << convert.stderr_text;
        const ProcessResult text = inspect(dir, {"OTHER.TXT"});
        EXPECT_EQ(text.exit_status, 0) << text.stdout_text;
        std::string expected = without_reading_check(bin.stdout_text);
        expected.replace(expected.find("NODE.BIN"), 8, "OTHER.TXT");
        EXPECT_EQ(without_reading_check(text.stdout_text), expected) << format;
        // Named as the operator likes, read as what it is.
        EXPECT_EQ(inspect(dir, {"--diff", "NODE.BIN", "OTHER.TXT"}).exit_status, 0) << format;
    }
}

std::string lines_without(const std::string& text, std::size_t from, std::size_t count) {
    std::istringstream in(text);
    std::string out;
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (number < from || number >= from + count) {
            out += line + "\n";
        }
    }
    return out;
}

TEST(InspectDumps, ADamagedDumpIsAFindingWithItsLineAndGapsMayBeFilled) {
    const ScratchDir dir;
    compile_all_formats(dir);
    const std::string hex = dir.read_file("NODE.HEX").value_or("");
    // Lines 1020 to 1023 hold 0x7F60-0x7FDF (record 1019 at 1019 x 32), inside the fill: an
    // erased EPROM reads 0xFF there.
    ASSERT_TRUE(dir.write_file("GAP.HEX", lines_without(hex, 1020, 4)));
    const ProcessResult gap = inspect(dir, {"GAP.HEX"});
    // The whole output is compared, so a gap left open must be the one finding, with no report on
    // the configuration before it. Four records of 32 bytes are the 128 bytes named.
    EXPECT_EQ(gap.exit_status, 1);
    EXPECT_EQ(gap.stdout_text, "Checks:\n"
                               "    FAILED gap at 0x7F60-0x7FDF: expected data for every address, "
                               "found 128 bytes without data\n"
                               "1 check(s) failed\n");
    const ProcessResult filled = inspect(dir, {"--fill=0xFF", "GAP.HEX"});
    EXPECT_EQ(filled.exit_status, 0) << filled.stdout_text;
    EXPECT_NE(filled.stdout_text.find("    note   gap at 0x7F60-0x7FDF: expected data for every "
                                      "address, found 128 bytes without data, filled with 0xFF\n"),
              std::string::npos);
    // 255 is 0xFF written in decimal. The missing records lay in the fill, so putting that byte in
    // their place gives back the bytes of NODE.BIN and the diff ends with status 0.
    EXPECT_EQ(inspect(dir, {"--diff", "--fill=255", "GAP.HEX", "NODE.BIN"}).exit_status, 0);

    std::string damaged = hex;
    damaged[damaged.find('\n') + 10] = 'x'; // line 2, column 10
    ASSERT_TRUE(dir.write_file("BAD.HEX", damaged));
    const ProcessResult bad = inspect(dir, {"BAD.HEX"});
    EXPECT_EQ(bad.exit_status, 1);
    EXPECT_EQ(bad.stdout_text.find("Checks:\n    FAILED line 2: expected hex digits, found 'x' in "
                                   "column 10\n"),
              0u)
        << bad.stdout_text;
    // Taken for what it says it is, a dump is no raw image.
    const ProcessResult forced = inspect(dir, {"--input-format=bin", "NODE.HEX"});
    // A HEX dump spends two digits on each byte, so the file is far longer than 65536 bytes. The
    // expected text stops before the size found, which depends on the record layout.
    EXPECT_EQ(forced.exit_status, 1);
    EXPECT_EQ(forced.stdout_text.find("Checks:\n    FAILED file size: expected 65536 bytes, "),
              0u);
}

TEST(InspectDumps, SeveralImagesInOneRunEachUnderItsNameThenASummary) {
    const ScratchDir dir;
    compile_all_formats(dir);
    std::string damaged = dir.read_file("NODE.BIN").value_or("");
    // 0x7A00 lies after the last card program, which ends at 0x7943, and before the mode table at
    // 0x7FF0. No program or table is touched, so the fill itself must be checked for this image to
    // fail.
    damaged[0x7A00] = 0; // in the fill
    ASSERT_TRUE(dir.write_file("DAMAGED.BIN", damaged));
    const ProcessResult sound = inspect(dir, {"NODE.BIN", "NODE.HEX", "NODE.S19"});
    EXPECT_EQ(sound.exit_status, 0);
    // A run on one image prints no ==> line, so its output can be placed as it is between two such
    // lines to form the expected middle of the longer run.
    const ProcessResult alone = inspect(dir, {"NODE.HEX"});
    EXPECT_EQ(sound.stdout_text.find("==> NODE.BIN <==\n***** KIVO/Koravel"), 0u);
    // Each report whole, under its line, a blank line between them.
    EXPECT_NE(sound.stdout_text.find("\n\n==> NODE.HEX <==\n" + alone.stdout_text +
                                     "\n==> NODE.S19 <==\n"),
              std::string::npos);
    EXPECT_TRUE(sound.stdout_text.ends_with("\n3 images: 3 sound, 0 failed, 0 not read\n"));

    const ProcessResult failed = inspect(dir, {"NODE.BIN", "DAMAGED.BIN"});
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_TRUE(failed.stdout_text.ends_with("\n2 images: 1 sound, 1 failed, 0 not read\n"));
    // The missing file stands between the other two to show that the run goes on to NODE.S19 after
    // it: 1 sound, 1 failed and 1 not read add up to 3. Status 2 for the unread file wins over
    // status 1 for the failed one.
    const ProcessResult missing = inspect(dir, {"DAMAGED.BIN", "MISSING.BIN", "NODE.S19"});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_EQ(missing.stderr_text,
              "rezed-inspect: cannot read MISSING.BIN: No such file or directory\n");
    EXPECT_TRUE(missing.stdout_text.ends_with("\n3 images: 1 sound, 1 failed, 1 not read\n"));
}

// One edit of kNode and the diff it must cause. The expected lines are the complete list in order,
// so a case also asserts that no other value moves.
struct Change {
    const char* from; // a line of kNode, or "" to add to before END
    const char* to;   // what stands there instead, or "" to leave it out
    std::vector<std::string> lines; // besides the image_checksum line
    bool in_block = true;           // the change lies in the master's block, under its checksum
};

// Each call starts from a fresh copy of kNode, so cases do not build on each other. The newline
// belongs to both the search and the cut: leaving out MAIL qx1bbs-1 removes its 13 characters and
// the newline, so no blank line remains. A from that kNode does not contain makes replace throw
// std::out_of_range.
std::string changed_node(const Change& c) {
    std::string text = kNode;
    if (*c.from == '\0') {
        text.insert(text.find("END\n"), std::string(c.to) + "\n");
    } else {
        const std::size_t at = text.find(std::string(c.from) + "\n");
        text.replace(at, std::string(c.from).size() + 1, *c.to == '\0' ? "" : std::string(c.to) + "\n");
    }
    return text;
}

TEST(InspectDumps, ADiffNamesEachValueThatDiffersInTheReportsTerms) {
    const ScratchDir dir;
    compile_all_formats(dir);
    // Where a case adds a line, the old side shows what holds when kNode sets nothing, such as txd
    // 25 or infobox timeout none. The report spells values its own way: the mode dm comes back as
    // md, and calls in capitals.
    const Change changes[] = {
        {"SPEED 8", "SPEED 12", {"master speed: 8 MHz -> 12 MHz"}},
        {"MYCALL qx1abc 0 9", "MYCALL qx1abd 0 9", {"mycall: QX1ABC -> QX1ABD"}},
        {"MYCALL qx1abc 0 9", "MYCALL qx1abc 1 9", {"lowest SSID: 0 -> 1"}},
        {"MYCALL qx1abc 0 9", "MYCALL qx1abc 0 7", {"highest SSID: 9 -> 7"}},
        {"SYSOP 1234", "SYSOP 99", {"sysop number: 1234 -> 99"}},
        {"MAIL qx1bbs-1", "MAIL qx1bbs-2", {"BBS call: QX1BBS-1 -> QX1BBS-2"}},
        {"MAIL qx1bbs-1", "", {"BBS call: QX1BBS-1 -> undefined"}},
        {"", "PARMS i 60", {"infobox timeout: none -> 60 minutes"}},
        {"", "IO 0 1", {"binary outputs: 0000 0000 0000 0000 -> 0000 0000 0000 0001"}},
        {"MODE 1 1200 d", "MODE 1 9600 d", {"channel 1 baud: 1200 -> 9600"}},
        {"MODE 1 1200 d", "MODE 1 1200 dm", {"channel 1 mode: d -> md"}},
        {"PARMS s 5 1", "PARMS s 6 1", {"channel 1 SSID: 5 -> 6"}},
        {"", "PARMS t 40 1", {"channel 1 txd: 25 -> 40"}},
        {"LINKS 1 qx1xyz-2 #", "LINKS 2 qx1xyz-2 #", {"link row 0: QX1XYZ-2 P1 # -> QX1XYZ-2 P2 #"}},
        {"LINKS 1 qx1xyz-2 #", "LINKS 1 qx1xyz-2", {"link row 0: QX1XYZ-2 P1 # -> QX1XYZ-2 P1"}},
        {"", "LINKS qx1xyz-2 qx2abc", {"link row 1: (none) -> QX2ABC via QX1XYZ-2"}},
        // The mode table lies outside the master: its checksum stays.
        {"TERMINAL 1", "AX25 1", {"channel 1 card program: TNC Emulation -> AX25"}, false},
        {"TERMINAL 1", "", {"channel 1 card program: TNC Emulation -> (none)"}, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        ASSERT_TRUE(dir.write_file("NEW.PAR", changed_node(c)));
        // A parameter file on either side is compiled in memory; a dump read as it is.
        const ProcessResult result = inspect(dir, {"--diff", "NODE.HEX", "NEW.PAR"});
        EXPECT_EQ(result.exit_status, 1);
        std::vector<std::string> lines;
        std::istringstream in(result.stdout_text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        // Every change of the block changes the checksum the master compares at reset, which the
        // diff names after the block's values.
        if (c.in_block) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().rfind("image_checksum: 0x", 0), 0u) << lines.back();
            lines.pop_back();
        }
        // For a change outside the block nothing was taken off the list, so an image_checksum line
        // would still be in it and fail this comparison. That is how the last two cases show that
        // the checksum stays.
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(InspectDumps, ADiffNamesAProgramRegionByItsFirstByteAndCount) {
    const ScratchDir dir;
    compile_all_formats(dir);
    std::string changed = dir.read_file("NODE.BIN").value_or("");
    // XOR with a nonzero mask changes a byte whatever it holds, so the test does not depend on the
    // programs' contents. The cast turns the int that ^ yields back into a char. 0x0100 and 0x0200
    // fall in one region and are reported together as 2 bytes; 0x9000 is the single byte in the
    // master's region.
    changed[0x0100] = static_cast<char>(changed[0x0100] ^ 0x10);
    changed[0x0200] = static_cast<char>(changed[0x0200] ^ 0x01);
    changed[0x9000] = static_cast<char>(changed[0x9000] ^ 0x01);
    // Entry 0 of the mode table at 0x7FF0, which no channel uses, set from 0xFF to the AX25 card.
    changed[0x7FF0] = 0x00;
    ASSERT_TRUE(dir.write_file("CHANGED.BIN", changed));
    const ProcessResult result = inspect(dir, {"--diff", "NODE.S19", "CHANGED.BIN"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_text,
              "Ax25CardProgram 0x0000-0x3B3F: 2 bytes differ, the first at 0x0100\n"
              "master program 0x812C-0xFFFB: 1 byte differs, the first at 0x9000\n"
              "channel 0 card program: (none) -> AX25\n");

    // This run must come before SOLO.PAR is written below, as it tests the missing file.
    const ProcessResult solo = inspect(dir, {"--diff", "NODE.PAR", "SOLO.PAR"});
    EXPECT_EQ(solo.exit_status, 2); // no such file
    ASSERT_TRUE(dir.write_file("SOLO.PAR", std::string("SOLO\n") + kNode));
    // The master's name comes first in the diff. compress changes although neither file sets it,
    // so its value follows from the choice of master.
    const ProcessResult variant = inspect(dir, {"--diff", "NODE.PAR", "SOLO.PAR"});
    EXPECT_EQ(variant.exit_status, 1);
    EXPECT_EQ(variant.stdout_text.find("master program: NormalImage -> SoloImage\n"), 0u);
    EXPECT_NE(variant.stdout_text.find("\ncompress: 0 -> 1\n"), std::string::npos);
}

TEST(InspectDumps, ADiffOfEqualImagesSaysNothingAndTroubleIsStatusTwo) {
    const ScratchDir dir;
    compile_all_formats(dir);
    for (const auto& [old_name, new_name] : {std::pair{"NODE.BIN", "NODE.HEX"},
                                             std::pair{"NODE.PAR", "NODE.S19"},
                                             std::pair{"NODE.HEX", "NODE.PAR"}}) {
        const ProcessResult equal = inspect(dir, {"--diff", old_name, new_name});
        EXPECT_EQ(equal.exit_status, 0) << old_name << " " << new_name;
        EXPECT_EQ(equal.stdout_text, "");
        EXPECT_EQ(equal.stderr_text, "");
    }
    // Without MYCALL the node's call comes from the file's own name, not from its directory.
    ASSERT_TRUE(dir.make_dir("cfg.d"));
    ASSERT_TRUE(dir.write_file("cfg.d/QX9N.PAR", "SPEED 8\nMODE 1 1200\nEND\n"));
    // rezed compiles inside cfg.d under the bare name, while rezed-inspect below compiles the same
    // file from the directory above under a longer path. Equal images show that both arrive at the
    // same call.
    ASSERT_EQ(run_process({REZED_EXE, "-q", "QX9N.PAR"}, {.working_dir = dir.file("cfg.d")})
                  .exit_status,
              0);
    const ProcessResult named = inspect(dir, {"--diff", "cfg.d/QX9N.PAR", "cfg.d/QX9N.BIN"});
    EXPECT_EQ(named.exit_status, 0) << named.stdout_text;

    ASSERT_TRUE(dir.write_file("BROKEN.PAR", "SPEED 10\nMODE 1 1200\nEND\n"));
    const ProcessResult broken = inspect(dir, {"--diff", "NODE.BIN", "BROKEN.PAR"});
    // Nothing was compared, so the status is 2 and not the 1 that means the images differ.
    EXPECT_EQ(broken.exit_status, 2);
    EXPECT_EQ(broken.stdout_text, "");
    EXPECT_EQ(broken.stderr_text.rfind("rezed-inspect: BROKEN.PAR does not compile: Line   1: ", 0),
              0u)
        << broken.stderr_text;
    ASSERT_TRUE(dir.write_file("SHORT.BIN", "not an image"));
    // Told to expect a raw image, the tool judges the file by its size, and the text written is 12
    // characters long. In a diff the failed check goes to stderr.
    const ProcessResult not_image = inspect(dir, {"--diff", "--input-format=bin", "SHORT.BIN", "NODE.BIN"});
    EXPECT_EQ(not_image.exit_status, 2);
    EXPECT_EQ(not_image.stderr_text, "rezed-inspect: SHORT.BIN is not an image:\n"
                                     "Checks:\n"
                                     "    FAILED file size: expected 65536 bytes, found 12 bytes\n"
                                     "1 check(s) failed\n");
}

} // namespace
} // namespace rezed
