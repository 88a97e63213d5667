// rezed-inspect on images the compiler wrote: a sound image passes every check
// and is reported like its list file; an image damaged in any one region fails
// the check that names that region, and only that one where nothing else can see it.
#include "tests/support/carried_programs.h"
#include "tests/support/reference_checksums.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rezed {
namespace {

// Runs rezed and rezed-inspect as separate processes and judges them by exit status and exact
// output text. The tests on images compile the example into a scratch directory of their own, read
// the image into a string, alter bytes of that copy, write it back and inspect the result.
// Alterations inside the summed part of the master also upset image_checksum, so a test that is
// after another check repairs the sum last, before the image is written. Exit status 0 stands for
// passed checks, 1 for a failed check, and 2 for a refused command line or an input that cannot be
// read.
constexpr std::size_t kMaster = 0x8000;   // the master image in the binary
constexpr std::size_t kChecksum = 0xFFFC; // image_checksum, high byte first

std::string example_text() {
    return test::read_source_file("examples/QX1ABC.PAR");
}

// The example compiled into dir: QX1ABC.BIN and QX1ABC.LST.
void compile_example(const ScratchDir& dir) {
    // ASSERT_TRUE and ASSERT_EQ return from this helper only, not from the calling test. Most
    // callers therefore check the image's size before they index into it.
    ASSERT_TRUE(dir.write_file("QX1ABC.PAR", example_text()));
    // The parameter file is named without a directory, so the working directory decides where it
    // is found. The tests then read the output files from that same directory.
    const ProcessResult run = run_process({REZED_EXE, "QX1ABC.PAR"}, {.working_dir = dir.path()});
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
}

// No working directory is set here, so callers pass full names from dir.file() for files that must
// be found. Arguments follow the program's name in the given order, which matters for options that
// take a value.
ProcessResult inspect(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {REZED_INSPECT_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_process(argv);
}

// The cast keeps bytes from 0x80 up positive where char is signed. Without it 0xFF would widen to
// -1, and both the checksum and the hex output would come out wrong.
std::uint8_t byte_at(const std::string& image, std::size_t offset) {
    return static_cast<std::uint8_t>(image[offset]);
}

// Sets the stored image_checksum to the master's own sum, so that only the
// damage meant by a test remains.
void restore_checksum(std::string& image) {
    unsigned sum = 0;
    // Sums 0x8000-0xFDFF and stops before the I/O window, whose 256 bytes at 0xFE00 do not count.
    for (std::size_t i = kMaster; i < kMaster + 0x7E00; ++i) {
        sum += byte_at(image, i);
    }
    // Goes on behind the window with 0xFF00-0xFFFB. The slot itself must stay out, or storing the
    // result would change the sum it stands for; the reset vector behind it is not summed either.
    for (std::size_t i = kMaster + 0x7F00; i < kChecksum; ++i) {
        sum += byte_at(image, i);
    }
    // Only the low 16 bits are kept: a sum of 0x12345 is stored as 0x23 at 0xFFFC and 0x45 at
    // 0xFFFD.
    image[kChecksum] = static_cast<char>((sum >> 8) & 0xFF);
    image[kChecksum + 1] = static_cast<char>(sum & 0xFF);
}

// The checks' lines that failed, without their leading blanks.
std::vector<std::string> failed_lines(const std::string& out) {
    std::vector<std::string> failed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches only at the start of the line. The four blanks are part of
        // the match, so FAILED inside another line's text does not count.
        if (line.rfind("    FAILED ", 0) == 0) {
            // Dropping the four blanks leaves lines that begin with FAILED, the form in which the
            // expected starts are written.
            failed.push_back(line.substr(4));
        }
    }
    return failed;
}

using test::joined;

// Builds the expected report from the list file instead of a fixed text, so the two programs must
// agree on it line by line. The comparison covers the whole output, so a check that is added,
// reworded or moved must be changed here as well.
TEST(InspectChecks, SoundImageIsReportedLikeItsListFile) {
    ScratchDir dir;
    compile_example(dir);
    const std::string image = dir.read_file("QX1ABC.BIN").value_or("");
    const std::string list = dir.read_file("QX1ABC.LST").value_or("");
    // This also stops the test when compiling failed: a missing file was read as an empty string,
    // and byte_at below would index past its end.
    ASSERT_EQ(image.size(), 65536u);

    // The list file in LF lines, the date and parameter-file lines replaced by the image's name.
    std::string report;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the LF, so the CR of a CRLF line is still there, while the report
        // is expected with plain LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The time of compilation is dropped without a replacement, since the report has no such
        // line.
        if (line.rfind("Compilation Date/Time: ", 0) == 0) {
            continue;
        }
        if (line.rfind("Parameter File: ", 0) == 0) {
            // The replacement takes the place of the parameter-file line, so the order of the
            // heading's lines is kept.
            line = "Image File: " + dir.file("QX1ABC.BIN");
        }
        report += line + "\n";
    }
    // Room for 0x, four hex digits and the closing null, seven characters in all. The stored bytes
    // are printed in file order, which gives the value directly because the high byte comes first.
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "0x%02X%02X", byte_at(image, kChecksum),
                  byte_at(image, kChecksum + 1));
    const std::string sum = checksum;
    const ProcessResult result = inspect({dir.file("QX1ABC.BIN")});
    EXPECT_EQ(result.stdout_text,
              report + "\n" + test::reference_checksums_line(image) +
                  "\n\n"
                  "Checks:\n"
                  "    ok     file size: expected 65536 bytes, found 65536 bytes\n"
                  "    ok     Ax25CardProgram at 0x0000-0x3B3F: expected load records with "
                  "correct lengths, sums and load addresses, the terminator at 0x3B3E, found "
                  "2 records and the terminator at 0x3B3E\n"
                  "    ok     TerminalCardProgram at 0x3B40-0x7943: expected load records "
                  "with correct lengths, sums and load addresses, the terminator at 0x7942, "
                  "found 2 records and the terminator at 0x7942\n"
                  "    ok     fill at 0x7944-0x7FEF: expected 0xFF, found 1708 bytes 0xFF\n"
                  "    ok     ChannelModeTable at 0x7FF0-0x7FFF: expected entry 0 0xFF, "
                  "entries 1 to 15 0, 1 or 0xFF, found "
                  "FF 01 FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n" // TERMINAL 1
                  "    ok     configuration area at 0x8000: expected the SoloImage's (502 "
                  "bytes) or the NormalImage's (296 bytes), found the NormalImage's\n"
                  "    ok     master program at 0x8000-0xFFFF: expected the built-in "
                  "SoloImage or NormalImage, found NormalImage\n"
                  "    ok     I/O window at 0xFE00-0xFEFF: expected 0xFF, found 256 bytes "
                  "0xFF\n"
                  "    ok     image_checksum at 0xFFFC: expected " +
                  sum + ", the sum of 0x8000-0xFDFF and 0xFF00-0xFFFB, found " + sum +
                  "\n"
                  "    ok     ConfigBlock master_speed at 0x8010: expected 1 to 4, found 2 (8 "
                  "MHz)\n"
                  "    ok     ConfigBlock ssid_low and ssid_high at 0x8008: expected ssid_low up "
                  "to ssid_high, both 0 to 15, found 0-9\n"
                  "    ok     ConfigBlock compress at 0x800E: expected 0 or 1, found 0\n"
                  "    ok     ConfigBlock infobox_timeout at 0x800F: expected 0 or 60 to 255, "
                  "found 0\n"
                  "    ok     ConfigBlock channel_baud at 0x8058: expected 3 to 1152 (hundreds of "
                  "baud), or 0 for a channel not defined, found 1 channels with a baud rate\n"
                  "    ok     ConfigBlock channel_flags at 0x8038: expected 0x8000 without a baud "
                  "rate; with one, only the bits of m u d t r z, found every channel\n"
                  "    ok     ConfigBlock link routes at 0x8078: expected port 0 to 15, or 0x80 "
                  "+ a used row, found 1 rows in use\n"
                  "    ok     ConfigBlock link parameters at 0x8078: expected 0, or a code of $ "
                  "# @ - ! > ), found 1 rows in use\n"
                  "    ok     Ax25CardProgram: expected the built-in Ax25CardProgram, found the "
                  "built-in Ax25CardProgram\n"
                  "    ok     TerminalCardProgram: expected the built-in TerminalCardProgram, "
                  "found the built-in TerminalCardProgram\n"
                  "All checks passed\n");
    EXPECT_EQ(result.stderr_text, "");
    EXPECT_EQ(result.exit_status, 0);
}

// One row of the damage table: how to spoil a sound image and which findings must follow. An empty
// failed list means that the image must still pass and exit with 0. A null noted makes no
// statement about notes; it does not demand that there are none.
struct Damage {
    const char* label;
    // Changes the image in place. It is a std::function because one of the lambdas captures
    // first_length from the test.
    std::function<void(std::string&)> apply;
    std::vector<const char*> failed; // the start of each failing check's line, in order
    const char* noted = nullptr;     // the start of a note's line that must be there
};

// Inverting the lowest bit changes the byte whatever it held, so the damage cannot vanish by
// chance: a fill byte 0xFF becomes 0xFE. The checksum is left alone, so a flip in the summed part
// of the master fails that check too.
void flip(std::string& image, std::size_t offset) {
    image[offset] = static_cast<char>(byte_at(image, offset) ^ 0x01);
}

// The offset counts from the start of the master: 16 is master_speed at 0x8010. The words differ
// in byte order. For channel_baud the high byte comes first, so 0x05 at 88 + 2 * 1 before a low
// byte of 12 reads 5 * 256 + 12 = 1292. For channel_flags the low byte comes first, so 0x01 at 56
// + 2 * 1 reads 0x1001.
void set_field(std::string& image, std::size_t offset, std::uint8_t value) {
    image[kMaster + offset] = static_cast<char>(value);
    // Needed after each change, as otherwise the checksum check would fail besides the field's own
    // and the count of failures would be wrong.
    restore_checksum(image);
}

// These starts end at the colon, so they tie a failure to its region but leave the wording of the
// finding open. Rows that spell out more also fix the value found.
constexpr const char* kAx25 = "FAILED Ax25CardProgram at 0x0000-0x3B3F: ";
constexpr const char* kTerminal = "FAILED TerminalCardProgram at 0x3B40-0x7943: ";
constexpr const char* kChecksumFailed = "FAILED image_checksum at 0xFFFC: ";
// A master that differs from the built-in one is another program, checked on its own structure.
constexpr const char* kMasterNoted = "note   master program at 0x8000-0xFFFF: ";

TEST(InspectChecks, EachDamagedRegionFailsItsOwnCheck) {
    ScratchDir dir;
    compile_example(dir);
    const std::string sound = dir.read_file("QX1ABC.BIN").value_or("");
    ASSERT_EQ(sound.size(), 65536u);
    // The first record of the Ax25CardProgram: its length word, complemented in the image.
    const std::size_t first_length =
        (static_cast<std::size_t>(byte_at(sound, 0) ^ 0xFF) << 8) | (byte_at(sound, 1) ^ 0xFF);
    // A load record is a length word, an address word, the data and a two-byte sum, six bytes
    // around the data. The first record's sum thus ends at 4 + first_length + 1, and 14,898 + 6 =
    // 14,904 is 0x3A38, where the second starts. That one takes 256 + 6 bytes, up to the
    // terminator at 0x3B3E. The flip at kMaster + 16 turns master_speed 2 into 3, still in range,
    // so only the checksum fails. Route 0x81 points to row 1, which is free because the example
    // uses only row 0.
    const Damage cases[] = {
        {"a data byte of the Ax25CardProgram", [](std::string& i) { flip(i, 0x0100); }, {kAx25}},
        {"the sum of its first record",
         [&](std::string& i) { flip(i, 4 + first_length + 1); },
         {kAx25}},
        {"the length of its first record", [](std::string& i) { flip(i, 0); }, {kAx25}},
        {"its terminator", [](std::string& i) { flip(i, 0x3B3F); }, {kAx25}},
        // The second record, the 256-byte top page, starts behind the first's 14,898 data
        // bytes, head and sum: at 0x3A38. Its address is outside every record sum.
        {"a load address past the card's memory",
         [](std::string& i) {
             // The two bytes behind the length word are the load address, high byte first, here
             // 0xFF01. 256 bytes from there would end at 0x10000, one past the card's last
             // address, while 0xFF00 would just fit.
             i[0x3A38 + 2] = static_cast<char>(~0xFF); // complemented, as the image holds it
             i[0x3A38 + 3] = static_cast<char>(~0x01);
         },
         {"FAILED Ax25CardProgram at 0x0000-0x3B3F: expected load records with correct lengths, "
          "sums and load addresses, the terminator at 0x3B3E, found load record at offset 0x3A38 "
          "loads 256 bytes at 0xFF01, beyond the card's 0xFFFF"}},
        {"a data byte of the TerminalCardProgram",
         [](std::string& i) { flip(i, 0x3B40 + 0x200); },
         {kTerminal}},
        {"a fill byte",
         [](std::string& i) { flip(i, 0x7A00); },
         {"FAILED fill at 0x7944-0x7FEF: expected 0xFF, found 0xFE at 0x7A00"}},
        {"entry 0 of the ChannelModeTable",
         [](std::string& i) { i[0x7FF0] = 0; },
         {"FAILED ChannelModeTable at 0x7FF0-0x7FFF: expected entry 0 0xFF, entries 1 to 15 0, 1 "
          "or 0xFF, found entry 0 is 0x00"}},
        {"entry 5 of the ChannelModeTable",
         [](std::string& i) { i[0x7FF5] = 7; },
         {"FAILED ChannelModeTable at 0x7FF0-0x7FFF: expected entry 0 0xFF, entries 1 to 15 0, 1 "
          "or 0xFF, found entry 5 is 0x07"}},
        {"a byte of the ConfigBlock",
         [](std::string& i) { flip(i, kMaster + 16); },
         {kChecksumFailed}},
        {"a byte of the master's program",
         [](std::string& i) { flip(i, kMaster + 0x1000); },
         {kChecksumFailed},
         kMasterNoted},
        {"a byte of the I/O window",
         [](std::string& i) { flip(i, 0xFE10); },
         {"FAILED I/O window at 0xFE00-0xFEFF: expected 0xFF, found 0xFE at 0xFE10"},
         kMasterNoted},
        // Outside the checksum, another reset vector is only another program.
        {"the reset vector", [](std::string& i) { flip(i, 0xFFFF); }, {}, kMasterNoted},
        // The NormalImage's entry code right behind its area, erased: neither variant's area.
        {"the configuration area's end",
         [](std::string& i) { i[kMaster + 296] = static_cast<char>(0xFF); },
         {"FAILED configuration area at 0x8000: expected the SoloImage's (502 bytes) or the "
          "NormalImage's (296 bytes), found neither",
          kChecksumFailed},
         kMasterNoted},
        {"the checksum slot", [](std::string& i) { flip(i, kChecksum + 1); }, {kChecksumFailed}},
        // Fields out of range under a checksum that fits them.
        {"master_speed",
         [](std::string& i) { set_field(i, 16, 5); },
         {"FAILED ConfigBlock master_speed at 0x8010: expected 1 to 4, found 5"}},
        {"ssid_high below ssid_low",
         [](std::string& i) {
             // The example holds 0 to 9, so both ends are changed: ssid_high at offset 9 becomes 0
             // here and ssid_low at offset 8 becomes 3 next.
             set_field(i, 9, 0);
             // Both values lie within 0 to 15, so the check can fail only on their order. This
             // call also repairs the checksum for both changes.
             set_field(i, 8, 3);
         },
         {"FAILED ConfigBlock ssid_low and ssid_high at 0x8008: expected ssid_low up to "
          "ssid_high, both 0 to 15, found 3-0"}},
        {"compress",
         [](std::string& i) { set_field(i, 14, 2); },
         {"FAILED ConfigBlock compress at 0x800E: expected 0 or 1, found 2"}},
        {"infobox_timeout",
         [](std::string& i) { set_field(i, 15, 59); },
         {"FAILED ConfigBlock infobox_timeout at 0x800F: expected 0 or 60 to 255, found 59"}},
        {"channel_baud",
         [](std::string& i) { set_field(i, 88 + 2 * 1, 0x05); }, // 1292
         {"FAILED ConfigBlock channel_baud at 0x8058: expected 3 to 1152 (hundreds of baud), or 0 "
          "for a channel not defined, found channel 1: 1292"}},
        {"a flag no letter sets",
         [](std::string& i) { set_field(i, 56 + 2 * 1, 0x01); },
         {"FAILED ConfigBlock channel_flags at 0x8038: expected 0x8000 without a baud rate; with "
          "one, only the bits of m u d t r z, found channel 1: 0x1001 with a baud rate"}},
        {"a flag of the solomaster",
         [](std::string& i) { set_field(i, 56 + 2 * 1, 0x04); },
         {"FAILED ConfigBlock channel_flags at 0x8038: expected 0x8000 without a baud rate; with "
          "one, only the bits of m u d t r z, found channel 1: 0x1004 with a baud rate"}},
        {"a baud rate of an undefined channel",
         [](std::string& i) { set_field(i, 88 + 2 * 3 + 1, 12); },
         {"FAILED ConfigBlock channel_flags at 0x8038: expected 0x8000 without a baud rate; with "
          "one, only the bits of m u d t r z, found channel 3: 0x8000 with a baud rate"}},
        {"a route beyond the ports",
         [](std::string& i) { set_field(i, 120 + 7, 0x10); },
         {"FAILED ConfigBlock link routes at 0x8078: expected port 0 to 15, or 0x80 + a used "
          "row, found row 0: 0x10"}},
        {"a route via a free row",
         [](std::string& i) { set_field(i, 120 + 7, 0x81); },
         {"FAILED ConfigBlock link routes at 0x8078: expected port 0 to 15, or 0x80 + a used "
          "row, found row 0: 0x81"}},
        {"a link parameter of no character",
         [](std::string& i) { set_field(i, 120 + 8, 0x03); },
         {"FAILED ConfigBlock link parameters at 0x8078: expected 0, or a code of $ # @ - ! > ), "
          "found row 0: 0x03"}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row starts from a fresh copy of the sound image, so damages do not add up and the
        // rows can stand in any order.
        std::string image = sound;
        c.apply(image);
        ASSERT_TRUE(dir.write_file("DAMAGED.BIN", image));
        const ProcessResult result = inspect({dir.file("DAMAGED.BIN")});
        // A note alone leaves the exit status at 0, as the reset vector's row shows.
        EXPECT_EQ(result.exit_status, c.failed.empty() ? 0 : 1);
        if (c.noted != nullptr) {
            // The newline and four blanks in front make sure that the note begins a line of the
            // report and is not found in the middle of another one.
            EXPECT_NE(result.stdout_text.find(std::string("\n    ") + c.noted), std::string::npos);
        }
        const std::vector<std::string> failed = failed_lines(result.stdout_text);
        // The counts must agree before the loop below, which indexes both lists with the same k.
        // This is also what catches an additional check that fails unexpectedly.
        ASSERT_EQ(failed.size(), c.failed.size()) << joined(failed);
        for (std::size_t k = 0; k < failed.size(); ++k) {
            // Compares only the start of each line, in the order of the report. A row with two
            // failures, such as the configuration area's end, must list them in that order.
            EXPECT_EQ(failed[k].rfind(c.failed[k], 0), 0u) << failed[k];
        }
        EXPECT_NE(result.stdout_text.find(c.failed.empty()
                                              ? std::string("All checks passed\n")
                                              : std::to_string(c.failed.size()) +
                                                    " check(s) failed\n"),
                  std::string::npos);
        // The parameter file recovered from a damaged image is a finding too, however close it
        // comes to the image.
        EXPECT_EQ(inspect({"--par", dir.file("DAMAGED.BIN")}).exit_status,
                  c.failed.empty() ? 0 : 1);
    }
}

TEST(InspectChecks, ParameterFileOfADamagedImageSaysWhyItGivesAnotherImage) {
    ScratchDir dir;
    compile_example(dir);
    std::string image = dir.read_file("QX1ABC.BIN").value_or("");
    ASSERT_EQ(image.size(), 65536u);
    // Spoils the low byte of the stored checksum and nothing else. The fields can still be read,
    // and the one difference lies at 0xFFFD, the address expected below.
    image[kChecksum + 1] = static_cast<char>(byte_at(image, kChecksum + 1) ^ 0x01);
    ASSERT_TRUE(dir.write_file("DAMAGED.BIN", image));
    const ProcessResult result = inspect({"--par", dir.file("DAMAGED.BIN")});
    EXPECT_EQ(result.exit_status, 1);
    const std::string text = result.stdout_text;
    EXPECT_NE(text.find("\n* Image check failed: image_checksum at 0xFFFC: expected "),
              std::string::npos)
        << text;
    // Compiling the recovered lines gives a correct checksum again, so the image they produce
    // differs from the damaged one in just this byte.
    EXPECT_NE(text.find("\n* Not the same image: compiled by this build, the lines give another "
                        "master program (byte 0xFFFD)\n"),
              std::string::npos)
        << text;
    // The settings are recovered in spite of the failed check: master_speed 2 is written as 8 MHz,
    // and the SSID range 0-9 follows the call.
    EXPECT_NE(text.find("\nSPEED 8\nMYCALL QX1ABC 0 9\n"), std::string::npos) << text;
}

// A wrong size ends the inspection at once: the expected output is the whole output, with no
// report in front and no other check behind. The sizes cover a short file, an empty one and one
// that is a single byte too long.
TEST(InspectChecks, AFileOfAnotherSizeIsNoImage) {
    ScratchDir dir;
    compile_example(dir);
    const std::string sound = dir.read_file("QX1ABC.BIN").value_or("");
    const struct {
        std::string bytes;
        const char* found;
    } cases[] = {
        {sound.substr(0, 40000), "40000 bytes"},
        {"", "0 bytes"},
        {sound + "x", "65537 bytes"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.write_file("SHORT.BIN", c.bytes));
        // The empty string stands for a run without an option. With --par the output is expected
        // to be the same, so no parameter file is written for such input.
        for (const char* mode : {"", "--par"}) {
            std::vector<std::string> arguments = {dir.file("SHORT.BIN")};
            if (*mode != '\0') {
                // The option goes in front of the file's name; the empty mode must not be passed
                // on, as it would become an argument of its own.
                arguments.insert(arguments.begin(), mode);
            }
            const ProcessResult result = inspect(arguments);
            EXPECT_EQ(result.stdout_text,
                      std::string("Checks:\n    FAILED file size: expected 65536 bytes, found ") +
                          c.found + "\n1 check(s) failed\n");
            EXPECT_EQ(result.exit_status, 1);
        }
    }
    // A stream without end is read one byte past an image, no further.
    const ProcessResult endless = inspect({"/dev/zero"});
    EXPECT_EQ(endless.stdout_text, "Checks:\n    FAILED file size: expected 65536 bytes, found "
                                   "more than 65536 bytes\n1 check(s) failed\n");
    EXPECT_EQ(endless.exit_status, 1);
}

// A call stored with an escape sequence in a damaged image: redirected, the report keeps its
// bytes; on a terminal none of them reaches the screen as a control.
TEST(InspectChecks, AReportOnATerminalShowsNoControlBytesOfTheImage) {
    ScratchDir dir;
    compile_example(dir);
    std::string image = *dir.read_file("QX1ABC.BIN");
    const std::string hostile = "\x1B[2J\x9B"; // clear screen, then a C1 control introducer
    // Overwrites the first five bytes of the master, where the call is stored. The string has no
    // null byte, so its whole length is copied.
    std::copy(hostile.begin(), hostile.end(), image.begin() + kMaster); // mycall
    // The call lies in the summed part, so the sum is made to fit again and the altered call
    // remains as the only change.
    restore_checksum(image);
    ASSERT_TRUE(dir.write_file("QX1ABC.BIN", image));

    const ProcessResult redirected = inspect({dir.file("QX1ABC.BIN")});
    // Output to a pipe must carry the five bytes unchanged, so this search is for the raw
    // sequence.
    EXPECT_NE(redirected.stdout_text.find("Mycall: " + hostile), std::string::npos);

    // The session runs in the scratch directory, so the image is named without its path here.
    TerminalSession session({REZED_INSPECT_EXE, "QX1ABC.BIN"}, dir.path());
    ASSERT_TRUE(session.started());
    // The session is finished before shown() is read, so that the checks below see the output of
    // the whole run.
    session.finish();
    // Each of the two control bytes appears as one question mark, while the printable [2J between
    // them stays as it is.
    EXPECT_NE(session.shown().find("Mycall: ?[2J?"), std::string::npos) << session.shown();
    // Looks through everything shown, not just the call's line, so an escape sequence from any
    // other part of the output would fail the test as well.
    EXPECT_EQ(session.shown().find('\x1B'), std::string::npos);
    EXPECT_EQ(session.shown().find('\x9B'), std::string::npos);
}

TEST(InspectChecks, CommandLine) {
    ScratchDir dir;
    const std::string usage =
        "Usage:\n"
        "\trezed-inspect [options] <image>...\n"
        "\trezed-inspect --par [options] <image>\n"
        "\trezed-inspect --extract <directory> [options] <image>\n"
        "\trezed-inspect --diff [options] <old> <new>\n"
        "An image is a raw binary, an Intel HEX or an S-record dump, told by its content;\n"
        "for --diff either side may also be a parameter file, compiled in memory.\n"
        "Options:\n"
        "\t--input-format=bin|ihex|srec|par  read every file as this format\n"
        "\t--fill=BYTE   fill the addresses a text dump leaves out (--fill=0xFF: erased)\n"
        "\t--strict      with --par: also check the recovered file with rezed's strict rules;\n"
        "\t              --strict=error: a finding of them fails the check\n"
        "\t-h, --help    show this text\n"
        "\t--version     show the version\n";
    // Arguments that must be refused, each with the message expected after the program's name. The
    // files named here are not created by the test, so the complaint has to be about the arguments
    // and not about a missing file. For --fill, 0x100 is one more than a byte holds, and -1 and FF
    // are refused as well. An unknown value is quoted together with its option.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{}, "no binary file named"},
        {{"--par"}, "no binary file named"},
        {{"--extract", "DIR"}, "no binary file named"},
        {{"--bogus", "X.BIN"}, "unknown option '--bogus'"},
        {{"X.BIN", "-x"}, "unknown option '-x'"},
        {{"X.BIN", "--extract"}, "option '--extract' needs a value"},
        {{"--par", "--extract", "DIR", "X.BIN"}, "--par, --extract and --diff exclude each other"},
        {{"--diff", "--par", "A.BIN", "B.BIN"}, "--par, --extract and --diff exclude each other"},
        {{"--par", "A.BIN", "B.BIN"}, "more than one binary file named"},
        {{"--extract", "DIR", "A.BIN", "B.BIN"}, "more than one binary file named"},
        {{"--diff", "A.BIN"}, "--diff needs two files"},
        {{"--diff", "A.BIN", "B.BIN", "C.BIN"}, "--diff needs two files"},
        {{"--diff"}, "--diff needs two files"},
        {{"--input-format=hex", "X.BIN"}, "unknown option '--input-format=hex'"},
        {{"--input-format=par", "X.BIN"}, "--input-format=par is for --diff"},
        {{"--fill=0x100", "X.HEX"}, "unknown option '--fill=0x100'"},
        {{"--fill=-1", "X.HEX"}, "unknown option '--fill=-1'"},
        {{"--fill=FF", "X.HEX"}, "unknown option '--fill=FF'"},
    };
    for (const auto& [arguments, refusal] : bad) {
        const ProcessResult result = inspect(arguments);
        EXPECT_EQ(result.exit_status, 2) << refusal;
        // The whole error text is compared, so a refusal is one message and the hint, with no
        // usage text; stdout must stay empty.
        EXPECT_EQ(result.stderr_text,
                  "rezed-inspect: " + refusal + "\nTry 'rezed-inspect --help'.\n");
        EXPECT_EQ(result.stdout_text, "");
    }
    // -h and --help wherever they stand, a long option by any unambiguous beginning.
    for (const std::vector<std::string>& asked :
         {std::vector<std::string>{"--help"}, {"-h"}, {"X.BIN", "--help"}, {"--he", "X.BIN"}}) {
        // Help goes to stdout with status 0, even when an image that does not exist is named
        // before or after it.
        const ProcessResult help = inspect(asked);
        EXPECT_EQ(help.exit_status, 0) << asked[0];
        EXPECT_EQ(help.stdout_text, usage) << asked[0];
    }
    const ProcessResult version = inspect({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.stdout_text, test::expected_version("rezed-inspect"));

    // Status 2 keeps a file that could not be read apart from an image that was read and failed
    // its checks, which gives 1.
    const ProcessResult missing = inspect({dir.file("MISSING.BIN")});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_EQ(missing.stderr_text, "rezed-inspect: cannot read " + dir.file("MISSING.BIN") +
                                       ": No such file or directory\n");
    EXPECT_EQ(missing.stdout_text, "");

    // A directory opens, and its first read fails: nothing is reported on what was not read.
    const ProcessResult unreadable = inspect({dir.path()});
    EXPECT_EQ(unreadable.exit_status, 2);
    EXPECT_EQ(unreadable.stderr_text,
              "rezed-inspect: cannot read " + dir.path() + ": Is a directory\n");
    EXPECT_EQ(unreadable.stdout_text, "");
}

} // namespace
} // namespace rezed
