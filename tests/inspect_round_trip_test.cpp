// The round trip an operator relies on: compile a parameter file, recover a
// parameter file from the binary with rezed-inspect --par, compile that, and
// get the same binary file byte for byte (and the same list file outside its
// date line).
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rezed {
namespace {

struct ParameterFile {
    // Shown by SCOPED_TRACE when a check fails: the form's label or the path of the file.
    std::string label;
    // Part of the input and not just a place to store the text, since the node call can be taken
    // from it.
    std::string name; // the name it is compiled under, upper case
    std::string text;
};

// Every command in its forms, each on top of the two lines a node needs; the
// forms that name the solomaster start their file with SOLO.
struct CommandForm {
    const char* label;
    // Goes between MODE 1 1200 and END, so it may be empty, and otherwise each line in it must end
    // with a newline.
    const char* lines;
    bool solo = false;
    const char* name = "NODE.PAR";
};

// Gives every line its own call on port 1, for example qx0zz and qx1zz for a count of 2. The calls
// must differ, because a second LINKS line with the same port and call updates the existing row
// instead of taking a new one.
std::string numbered_links(int count) {
    std::string lines;
    for (int row = 0; row < count; ++row) {
        lines += "LINKS 1 qx" + std::to_string(row) + "zz\n";
    }
    return lines;
}

std::vector<ParameterFile> command_form_files() {
    // The forms keep only c_str() pointers to these two strings, so both must stay alive and
    // unchanged until the loop below has copied the text. The refused line must not make the
    // compile fail, as the round trip asserts exit status 0.
    static const std::string full_normal_table = numbered_links(20); // the 20th is refused
    // One line more than for the NormalImage, because the SoloImage also has link row 19.
    static const std::string full_solo_table = numbered_links(21);
    // A form follows the SPEED 8 and MODE 1 1200 lines, so it can replace what they set: the form
    // MODE 1 300 changes the rate of channel 1 and leaves it the only channel.
    const CommandForm forms[] = {
        {"bare node", ""},
        {"SPEED 4", "SPEED 4\n"},
        {"SPEED 12", "SPEED 12\n"},
        {"SPEED 16", "SPEED 16\n"},
        {"MYCALL without SSIDs", "MYCALL qx1abc\n"},
        {"MYCALL with suffix and range", "MYCALL qx1abc-7 3 10\n"},
        {"MYCALL with the range reversed", "MYCALL qx1abc 12 4\n"},
        {"MYCALL with one number", "MYCALL qx1abc 5\n"},
        {"MYCALL short, SSIDs modulo 16", "MYCALL ab 1 20\n"},
        {"MYCALL with digit and question mark", "MYCALL 9q?z 0 15\n"},
        {"node call from the file name", "", false, "QX1ABC.PAR"},
        {"node call with SSID from the file name", "", false, "QX1ABC-3.PAR"},
        {"short node call with SSID 15 from the file name", "", false, "AB-15.PAR"},
        {"MAIL without SSID", "MAIL qx1bbs\n"},
        {"MAIL with SSID", "MAIL qx1bbs-1\n"},
        {"MAIL with SSID 0", "MAIL qx1bbs-0\n"},
        {"MAIL short with SSID", "MAIL ab-3\n"},
        {"MAIL of seven characters", "MAIL qx1abcd-5\n"},
        {"MAIL followed by a comment", "MAIL ;the mailbox\n"},
        {"MAIL of an SSID only", "MAIL -5\n"},
        {"SYSOP 0", "SYSOP 0\n"},
        {"SYSOP 258", "SYSOP 258\n"},
        {"SYSOP 65535", "SYSOP 65535\n"},
        {"IO bits set and cleared", "IO 0 1\nIO 15 1\nIO 7 1\nIO 15 0\n"},
        {"NOCOMPRESS with the NormalImage", "NOCOMPRESS\n"},
        {"NOCOMPRESS with the SoloImage", "NOCOMPRESS\n", true},
        {"SoloImage keeps compression", "", true},
        {"MODE letters", "MODE 2 9600 dr\nMODE 3 300 mutz\nMODE 4 115200 DTRZUM\n"},
        {"MODE rates that lose digits", "MODE 5 1050\nMODE 6 12 d 00\nMODE 7 d1200\n"},
        {"MODE on channel 0", "MODE 0 19200\n"},
        {"MODE replaced", "MODE 3 1200 d\nMODE 3 2400\n"},
        {"MODE solomaster letters", "MODE 2 1200 sync\nMODE 15 38400 yc\n", true},
        {"PARMS t", "PARMS t 30 2\nPARMS t 0 0\nPARMS t 255 15\nPARMS t abc 3\n"},
        {"PARMS s moved on", "PARMS s 3 1\nPARMS s 3 2\nPARMS s 4 2\n"},
        {"PARMS s taken from every channel", "PARMS s 3 1\nPARMS s 3 16\n"},
        {"PARMS s 99 on several channels", "PARMS s 1 1\nPARMS s 1 2\nPARMS s 1 3\nPARMS s 2 4\n"},
        {"PARMS s on channel 0", "PARMS s 5\n"},
        {"PARMS s on channel 0 of the SoloImage", "PARMS s 5\nPARMS s 6 1\n", true},
        {"PARMS s in a narrow range", "MYCALL qx1abc 4 9\nPARMS s 9 1\nPARMS s 4 0\n"},
        {"PARMS i", "PARMS i 60\n"},
        {"PARMS i at its top and with channel 16", "PARMS i 255 16\n"},
        {"TERMINAL and AX25", "TERMINAL 3\nAX25 5\nTERMINAL 15\nAX25 3\n"},
        {"LINKS on a port", "LINKS 1 qx1abc\n"},
        {"LINKS updated and on two ports", "LINKS 1 qx1abc $\nLINKS 1 qx1abc\nLINKS 2 qx1abc\n"},
        {"LINKS via", "LINKS 1 qx1abc\nLINKS qx1abc qx2def >\n"},
        {"LINKS via a chain",
         "LINKS 1 qx1abc-1\nLINKS qx1abc-1 qx2def-2 @\nLINKS qx2def-2 qx3ghi )\n"},
        {"LINKS via the first of two rows",
         "LINKS 1 qx1abc\nLINKS 2 qx1abc\nLINKS qx1abc qx2def\n"},
        {"LINKS via a row found by its SSID",
         "LINKS 1 qx1abc-3\nLINKS 2 qx1abc-4\nLINKS qx1abc-4 qx9zzz\n"},
        {"LINKS every parameter",
         "LINKS 1 a1 #\nLINKS 2 a2 $\nLINKS 3 a3 @\nLINKS 4 a4 -\nLINKS 5 a5 !\nLINKS 6 a6 >\n"
         "LINKS 7 a7 )x\nLINKS 8 a8 ;none\n"},
        {"LINKS via a call of digits", "LINKS 3 2qx1\nLINKS 2qx1 qx2def\nLINKS 2 qx3abc\n"},
        {"LINKS port behind a row that a number names", "LINKS 3 2\nLINKS 02 qx3abc\n"},
        {"LINKS with SSID 0", "LINKS 1 qx1abc-0\n"},
        {"LINKS SSID 0 updated to none", "LINKS 1 qx1abc-0\nLINKS 1 qx1abc\n"},
        {"LINKS no SSID updated to SSID 5", "LINKS 1 qx1abc\nLINKS 1 qx1abc-5\n"},
        {"LINKS SSID 5, then none in a row of its own", "LINKS 1 qx1abc-5\nLINKS 1 qx1abc\n"},
        {"LINKS none before SSID 6 on one port",
         "LINKS 1 qx1abc-0\nLINKS 1 qx1abc-6\nLINKS 1 qx1abc\n"},
        {"LINKS call of blanks", "LINKS 1 #abc\n"},
        {"LINKS call of blanks with SSID, and via it", "LINKS 1 -5\nLINKS -5 qx2abc\n"},
        {"LINKS to the node's own call with SSIDs",
         "MYCALL qx3nod\nLINKS 1 qx3nod-1\nLINKS 2 qx3nod-0\n"},
        {"LINKS to a neighbour whose call the node takes later",
         "LINKS 1 qx3nod\nLINKS qx3nod qx2def\nMYCALL qx3nod\n"},
        {"LINKS on port 0", "LINKS 0 qx2def\n"},
        {"LINKS table full with the NormalImage", full_normal_table.c_str()},
        {"LINKS table full with the SoloImage", full_solo_table.c_str(), true},
        // Values at the edges of their ranges.
        {"the only channel at the lowest rate", "MODE 1 300\n"},
        {"the only channel at the top rate", "MODE 1 115200\n"},
        {"the last channel at the lowest rate", "MODE 15 300\n"},
        {"the top rate with the SoloImage", "MODE 15 115200 s\n", true},
        {"one SSID, the lowest", "MYCALL qx1abc 0 0\nPARMS s 0 1\n"},
        {"one SSID, the highest", "MYCALL qx1abc 15 15\nPARMS s 15 1\n"},
        {"an IO bit cleared that was never set", "IO 3 0\n"},
        {"a via route through SSID 15", "LINKS 1 qx1abc-15\nLINKS qx1abc-15 qx2def-15\n"},
        {"the last port and the top TX delay", "MODE 15 1200\nLINKS 15 qx1abc\nPARMS t 255 15\n"},
    };
    std::vector<ParameterFile> files;
    for (const CommandForm& form : forms) {
        // The form with solo set and no lines becomes SOLO, SPEED 8, MODE 1 1200, END. The
        // explicit std::string is needed because two C strings cannot be joined with a plus sign.
        files.push_back({form.label, form.name,
                         std::string(form.solo ? "SOLO\n" : "") + "SPEED 8\nMODE 1 1200\n" +
                             form.lines + "END\n"});
    }
    return files;
}

// The example and every parameter file the tests keep, under their own names.
std::vector<ParameterFile> repository_files() {
    std::vector<ParameterFile> files;
    for (const char* directory : {"/examples", "/tests"}) {
        const std::filesystem::path root = std::string(REZED_SOURCE_DIR) + directory;
        // Walks into subdirectories too. A missing directory throws here, which fails the test
        // instead of quietly leaving its files out.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string name = entry.path().filename().string();
            std::string extension = entry.path().extension().string();
            for (char& c : extension) {
                // The cast to unsigned char is required, as toupper is undefined for negative
                // values, which a plain char may hold.
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            if (entry.is_regular_file() && extension == ".PAR") {
                for (char& c : name) {
                    // The compiled files are looked up under the base of this name, so it is
                    // raised to upper case here, before the file is written to a scratch
                    // directory. A file node.par is thus compiled as NODE.PAR.
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
                // The full path serves as label because files in different directories may share a
                // name. A file that cannot be read is kept with an empty text.
                files.push_back({entry.path().string(), name, test::read_file_text(entry.path().string()).value_or("")});
            }
        }
    }
    return files;
}

struct Outputs {
    ProcessResult run;
    // Empty when the run left no such file, so the size check of the round trip catches a missing
    // image as well.
    std::string binary;
    std::string list;
};

// Writes the text into dir, runs rezed there with the bare file name, then picks up the two files
// it leaves beside the source. The directory should be a fresh one, or output from an earlier run
// could be taken for this one's.
Outputs compile(const ScratchDir& dir, const ParameterFile& file) {
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(dir.write_file(file.name, file.text));
    Outputs out{run_process({REZED_EXE, file.name}, {.working_dir = dir.path()}), "", ""};
    // Cuts at the first dot: QX1ABC-3.PAR gives QX1ABC-3, and with it QX1ABC-3.BIN and
    // QX1ABC-3.LST.
    const std::string base = file.name.substr(0, file.name.find('.'));
    out.binary = dir.read_file(base + ".BIN").value_or("");
    out.list = dir.read_file(base + ".LST").value_or("");
    return out;
}

// The list file without its date line, which differs between two runs.
std::string without_date_line(const std::string& list) {
    // A list without this label is returned whole, so the comparison still covers all of it.
    const std::size_t date = list.find("Compilation Date/Time:");
    if (date == std::string::npos) {
        return list;
    }
    // Joins what precedes the label to what follows the end of its line; a date line between lines
    // A and B leaves just A and B.
    return list.substr(0, date) + list.substr(list.find('\n', date) + 1);
}

// Compiles file, recovers it from the binary and compiles the recovered text.
void check_round_trip(const ParameterFile& file) {
    SCOPED_TRACE(file.label);
    // The two compiles use separate directories, so the second cannot pick up the binary or list
    // of the first.
    ScratchDir first;
    const Outputs original = compile(first, file);
    ASSERT_EQ(original.run.exit_status, 0) << original.run.stderr_text;
    // An image is always 65536 bytes; checking this first also keeps two empty binaries from
    // comparing as equal at the end.
    ASSERT_EQ(original.binary.size(), 65536u);

    const std::string base = file.name.substr(0, file.name.find('.'));
    // An image rezed wrote passes every check of the reader.
    const ProcessResult report = run_process({REZED_INSPECT_EXE, first.file(base + ".BIN")});
    // Not fatal, so a complaint from the reader still lets the recovery below run and show its own
    // result.
    EXPECT_EQ(report.exit_status, 0) << report.stdout_text << report.stderr_text;
    EXPECT_NE(report.stdout_text.find("All checks passed\n"), std::string::npos)
        << report.stdout_text;
    const ProcessResult recovered =
        run_process({REZED_INSPECT_EXE, "--par", first.file(base + ".BIN")});
    // Recovery has to succeed before its output is used, since the standard output is compiled as
    // it stands, comment lines included.
    ASSERT_EQ(recovered.exit_status, 0) << recovered.stdout_text << recovered.stderr_text;

    ScratchDir second;
    // Compiled under the same name as the original: for QX1ABC-3.PAR the text has no MYCALL line,
    // and another name would give another node call.
    const Outputs again = compile(second, {file.label, file.name, recovered.stdout_text});
    ASSERT_EQ(again.run.exit_status, 0) << recovered.stdout_text << again.run.stderr_text;
    // Compared inside EXPECT_TRUE so that a mismatch prints the recovered text; EXPECT_EQ would
    // print both images as well.
    EXPECT_TRUE(again.binary == original.binary) << recovered.stdout_text;
    EXPECT_EQ(without_date_line(again.list), without_date_line(original.list))
        << recovered.stdout_text;
}

TEST(InspectRoundTrip, EveryFormOfEveryCommand) {
    for (const ParameterFile& file : command_form_files()) {
        // A fatal failure inside returns only from check_round_trip, so the remaining forms are
        // still tried.
        check_round_trip(file);
    }
}

TEST(InspectRoundTrip, ExampleAndTestParameterFiles) {
    std::size_t compiled = 0;
    for (const ParameterFile& file : repository_files()) {
        // Used just to learn whether the file compiles; check_round_trip compiles it again in
        // directories of its own.
        ScratchDir probe;
        // Files kept to show errors have no binary to recover from.
        if (compile(probe, file).run.exit_status != 0) {
            continue;
        }
        ++compiled;
        check_round_trip(file);
    }
    // Without this the test would pass even if no file was found or every one was skipped.
    EXPECT_GE(compiled, 1u); // the example at least
}

} // namespace
} // namespace rezed
