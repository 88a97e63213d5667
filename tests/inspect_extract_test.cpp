// rezed-inspect --extract: the node programs an image was made with come back
// as the payload files of the build, byte for byte; stand-ins and damaged
// images give nothing.
#include "inspect/program_extraction.h"
#include "payload/payload_checks.h"
#include "platform/file_calls.h"
#include "platform/output_file.h"
#include "tests/support/carried_programs.h"
#include "tests/support/extractable_image.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"
#include "tools/operator_like_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::image_made_with;
using test::kChecksumSlot;
using test::kTerminalAt;
using test::look_real;
using test::ProgramSet;
using test::shipped;

// A missing file reads as a text that no program equals, so a comparison fails instead of passing
// as two empty strings would.
std::string file_in(const ScratchDir& dir, const std::string& name) {
    return dir.read_file(name).value_or("<missing>");
}

// Takes its own copy of a master and cuts the two checksum bytes out of it. The compiler puts the
// image's checksum there, so an extracted master may differ from the original in just those two.
// Both sides of a comparison lose the same positions, so the bytes after the slot still line up.
// erase throws if the master is shorter than the slot's offset, so check the size first.
std::string outside_checksum_slot(std::string master) {
    return master.erase(kChecksumSlot, 2);
}

constexpr const char* kNormalText = "MYCALL qx1abc 0 9\nSPEED 8\nMODE 1 1200 d\nPARMS s 5 1\n"
                                    "TERMINAL 1\nLINKS 1 qx1xyz-2 #\nEND\n";
constexpr const char* kSoloText = "SOLO\nSPEED 16\nMODE 1 9600 sy\nAX25 1\nMAIL qx1bbs\n"
                                  "LINKS 1 qx1xyz\nEND\n";

TEST(InspectExtract, GivesBackTheProgramsTheImageWasMadeWith) {
    // The three fields of a case must agree: the SOLO line in the text, the solo flag handed to
    // image_made_with, and the master put into the set.
    const struct {
        const char* text;
        bool solo;
        PayloadId master;
    } cases[] = {
        {kNormalText, false, PayloadId::normal_image},
        {kSoloText, true, PayloadId::solo_image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solo ? "SoloImage" : "NormalImage");
        ScratchDir dir;
        // look_real yields programs that extraction treats as real ones. With the programs from
        // shipped it may leave some out, as a later test shows.
        const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                                look_real(PayloadId::terminal_card_program), look_real(c.master)};
        ASSERT_TRUE(dir.write_file("NODE.BIN", image_made_with(dir, c.text, c.solo, set)));
        const ProcessResult result = run_process(
            {REZED_INSPECT_EXE, "--extract", "programs", "NODE.BIN"}, {.working_dir = dir.path()});
        EXPECT_EQ(result.exit_status, 0) << result.stdout_text;
        const std::string master_name =
            std::string(payload_shape(c.master).name) + std::string(kPayloadFileSuffix);
        // The sizes match the regions the programs fill: 0x0000-0x3B3F is 0x3B40 or 15168 bytes,
        // 0x3B40-0x7943 is 0x3E04 or 15876 bytes, and 0x8000-0xFFFF is 0x8000 or 32768 bytes. The
        // directory in the last line is the one given on the command line.
        EXPECT_EQ(result.stdout_text,
                  "wrote programs/Ax25CardProgram.bin (15168 bytes)\n"
                  "wrote programs/TerminalCardProgram.bin (15876 bytes)\n"
                  "wrote programs/" +
                      master_name +
                      " (32768 bytes)\n"
                      "Build with -DREZED_PAYLOAD_DIR=programs to carry these programs\n");

        // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes,
        // as EXPECT_EQ would.
        EXPECT_TRUE(file_in(dir, "programs/Ax25CardProgram.bin") == set.ax25);
        EXPECT_TRUE(file_in(dir, "programs/TerminalCardProgram.bin") == set.terminal);
        const std::string master = file_in(dir, "programs/" + master_name);
        // This has to be fatal and come before outside_checksum_slot: a missing file gives the
        // short text <missing>, on which erase could throw.
        ASSERT_EQ(master.size(), set.master.size());
        EXPECT_TRUE(outside_checksum_slot(master) == outside_checksum_slot(set.master));
        // The build takes what was extracted.
        const std::pair<PayloadId, std::string> extracted[] = {
            {PayloadId::ax25_card_program, file_in(dir, "programs/Ax25CardProgram.bin")},
            {PayloadId::terminal_card_program, file_in(dir, "programs/TerminalCardProgram.bin")},
            {c.master, master},
        };
        for (const auto& [id, bytes] : extracted) {
            const std::vector<std::uint8_t> program(bytes.begin(), bytes.end());
            EXPECT_TRUE(check_payload(payload_shape(id), program).empty())
                << payload_shape(id).name;
        }
    }
}

TEST(InspectExtract, AnImageOfOtherProgramsIsStillReportedAndRecovered) {
    ScratchDir dir;
    const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                            look_real(PayloadId::terminal_card_program),
                            look_real(PayloadId::normal_image)};
    ASSERT_TRUE(dir.write_file("NODE.BIN", image_made_with(dir, kNormalText, false, set)));

    // Checked on its own structure: that its programs are not this build's is a note.
    const ProcessResult report = run_process({REZED_INSPECT_EXE, dir.file("NODE.BIN")});
    EXPECT_EQ(report.exit_status, 0);
    // Each line is looked for by itself, so neither their order nor the text between them is fixed
    // here. The image_checksum line is cut off before its value.
    for (const char* line : {
             "Mycall: QX1ABC  SSIDs: 0-9\n",
             "    ok     configuration area at 0x8000: expected the SoloImage's (502 bytes) or the "
             "NormalImage's (296 bytes), found the NormalImage's\n",
             "    note   master program at 0x8000-0xFFFF: expected the built-in SoloImage or "
             "NormalImage, found another program\n",
             "    ok     image_checksum at 0xFFFC: ",
             "    note   Ax25CardProgram: expected the built-in Ax25CardProgram, found another "
             "program\n",
             "    note   TerminalCardProgram: expected the built-in TerminalCardProgram, found "
             "another program\n",
             "All checks passed\n",
         }) {
        EXPECT_NE(report.stdout_text.find(line), std::string::npos) << line;
    }

    // Against the same file compiled with this build's programs, only the programs differ: no
    // configuration value, no mode-table entry.
    ASSERT_TRUE(dir.write_file("NODE.PAR", kNormalText));
    const ProcessResult diff = run_process({REZED_INSPECT_EXE, "--diff", dir.file("NODE.PAR"),
                                            dir.file("NODE.BIN")});
    EXPECT_EQ(diff.exit_status, 1);
    // regex_match has to cover the whole output, so one extra line, such as a configuration value,
    // fails the test. The counts and first addresses are left open because they depend on the
    // programs this build carries. The master's region starts at 0x812C, beyond the NormalImage's
    // 296-byte configuration area that ends at 0x8127, and stops at 0xFFFB, just before the
    // checksum, which has its own line.
    const std::regex program_lines(
        "Ax25CardProgram 0x0000-0x3B3F: [0-9]+ bytes differ, the first at 0x[0-9A-F]{4}\n"
        "TerminalCardProgram 0x3B40-0x7943: [0-9]+ bytes differ, the first at 0x[0-9A-F]{4}\n"
        "master program 0x812C-0xFFFB: [0-9]+ bytes differ, the first at 0x[0-9A-F]{4}\n"
        "image_checksum: 0x[0-9A-F]{4} -> 0x[0-9A-F]{4}\n");
    EXPECT_TRUE(std::regex_match(diff.stdout_text, program_lines)) << diff.stdout_text;

    // The lines give the same configuration; this build's own programs stand around it.
    const ProcessResult recovered = run_process({REZED_INSPECT_EXE, "--par", dir.file("NODE.BIN")});
    EXPECT_EQ(recovered.exit_status, 0);
    // The recovered lines follow the tool's own order and spelling, not the input's: SPEED comes
    // before MYCALL, and calls are in capitals. The notes on the programs start with an asterisk,
    // and the first repeats the path as it was given.
    EXPECT_EQ(
        recovered.stdout_text,
        "* Recovered by rezed-inspect from " + dir.file("NODE.BIN") +
            "\n"
            "* Master program: another than this build's, with the configuration area of the "
            "NormalImage\n"
            "* master program at 0x8000-0xFFFF: another program; compiling gives the built-in "
            "SoloImage or NormalImage\n"
            "* Ax25CardProgram: another program; compiling gives the built-in Ax25CardProgram\n"
            "* TerminalCardProgram: another program; compiling gives the built-in "
            "TerminalCardProgram\n"
            "* Other programs than this build's: compiling gives the same configuration with "
            "this build's programs\n"
            "SPEED 8\n"
            "MYCALL QX1ABC 0 9\n"
            "MODE 1 1200 d\n"
            "PARMS s 5 1\n"
            "TERMINAL 1\n"
            "LINKS 1 QX1XYZ-2 #\n"
            "END\n");
}

TEST(InspectExtract, LeavesOutStandInsAndRefusesAnImageOfStandInsOnly) {
    ScratchDir dir;
    const ProgramSet partly = {look_real(PayloadId::ax25_card_program),
                               look_real(PayloadId::terminal_card_program),
                               shipped(PayloadId::normal_image)};
    ASSERT_TRUE(dir.write_file("PART.BIN", image_made_with(dir, kNormalText, false, partly)));
    const ProcessResult part = run_process({REZED_INSPECT_EXE, "--extract", "part", "PART.BIN"},
                                           {.working_dir = dir.path()});
    // Leaving one program out is no failure as long as others are written. Its line comes before
    // the wrote lines, although the master is the last of the three.
    EXPECT_EQ(part.exit_status, 0);
    EXPECT_EQ(part.stdout_text, "NormalImage is a stand-in program: not extracted\n"
                                "wrote part/Ax25CardProgram.bin (15168 bytes)\n"
                                "wrote part/TerminalCardProgram.bin (15876 bytes)\n"
                                "Build with -DREZED_PAYLOAD_DIR=part to carry these programs\n");

    // NODE.BIN as compiled: the programs this build carries, stand-ins left out.
    const ProcessResult compiled = run_process(
        {REZED_INSPECT_EXE, "--extract", "carried", "NODE.BIN"}, {.working_dir = dir.path()});
    // Which programs can be extracted depends on the payload directory of this build, so the
    // expected output is put together here from what the build carries. The two kinds of line are
    // collected apart because the tool prints the skipped programs first, whatever their place
    // among the three.
    std::string skipped;
    std::string wrote;
    for (const PayloadId id : {PayloadId::ax25_card_program, PayloadId::terminal_card_program,
                               PayloadId::normal_image}) {
        const PayloadShape& shape = payload_shape(id);
        const std::string name(shape.name);
        if (test::carried_as_stand_in(name)) {
            skipped += name + " is a stand-in program: not extracted\n";
            continue;
        }
        wrote += "wrote carried/" + name + ".bin (" + std::to_string(shape.size) + " bytes)\n";
        // The operator's program comes back as the build took it (a master but its checksum).
        const std::string extracted = file_in(dir, "carried/" + name + ".bin");
        const std::string original =
            test::read_file_text(std::string(REZED_TEST_PAYLOAD_DIR) + "/" + name + ".bin")
                .value_or("");
        // Just the master is compared without its checksum slot. The card programs must match in
        // full, as compiling writes nothing into them.
        EXPECT_TRUE(shape.kind == PayloadKind::master_image
                        ? outside_checksum_slot(extracted) == outside_checksum_slot(original)
                        : extracted == original)
            << name;
    }
    // With nothing to extract the tool reports a refusal with status 1, and that text does not
    // list the programs one by one. One real program is enough for the other branch.
    if (wrote.empty()) {
        EXPECT_EQ(compiled.exit_status, 1);
        EXPECT_EQ(compiled.stdout_text, "No programs extracted from NODE.BIN:\n"
                                        "    the image holds only stand-in programs\n");
        EXPECT_FALSE(dir.read_file("carried/NormalImage.bin").has_value());
    } else {
        EXPECT_EQ(compiled.exit_status, 0);
        EXPECT_EQ(compiled.stdout_text,
                  skipped + wrote +
                      "Build with -DREZED_PAYLOAD_DIR=carried to carry these programs\n");
    }
}

TEST(InspectExtract, WritesNothingFromADamagedImageOrOverAnExistingFile) {
    ScratchDir dir;
    const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                            look_real(PayloadId::terminal_card_program),
                            look_real(PayloadId::normal_image)};
    // Kept unchanged beside the damaged copy: the second half of the test writes it as SOUND.BIN,
    // so that the filled directory is the one reason left to refuse.
    std::string image = image_made_with(dir, kNormalText, false, set);
    std::string damaged = image;
    // Flips one bit 0x100 bytes into the terminal card program. The program still looks real, but
    // it no longer passes its own check, and the message must name its region.
    damaged[kTerminalAt + 0x100] = static_cast<char>(damaged[kTerminalAt + 0x100] ^ 0x10);
    ASSERT_TRUE(dir.write_file("DAMAGED.BIN", damaged));
    const ProcessResult result = run_process({REZED_INSPECT_EXE, "--extract", "out", "DAMAGED.BIN"},
                                             {.working_dir = dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_text.rfind("No programs extracted from DAMAGED.BIN:\n"
                                       "    TerminalCardProgram at 0x3B40-0x7943: expected",
                                       0),
              0u)
        << result.stdout_text;
    // The AX25 program in this image is undamaged, yet it is not written either: one bad program
    // stops the whole extraction.
    EXPECT_FALSE(dir.read_file("out/Ax25CardProgram.bin").has_value());

    ASSERT_TRUE(dir.write_file("SOUND.BIN", image));
    ASSERT_TRUE(dir.make_dir("out"));
    ASSERT_TRUE(dir.write_file("out/NormalImage.bin", "kept"));
    const ProcessResult blocked = run_process({REZED_INSPECT_EXE, "--extract", "out", "SOUND.BIN"},
                                              {.working_dir = dir.path()});
    EXPECT_EQ(blocked.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(blocked.stdout_text, "out is not empty: nothing extracted\n");
    // The refusal comes before the first write, so the file already there keeps its text and the
    // card programs, whose names were free, are not added beside it.
    EXPECT_EQ(file_in(dir, "out/NormalImage.bin"), "kept");
    EXPECT_FALSE(dir.read_file("out/Ax25CardProgram.bin").has_value());
}

TEST(InspectExtract, WritesAllProgramsOrNoneThroughLinksItMayFollow) {
    ScratchDir dir;
    const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                            look_real(PayloadId::terminal_card_program),
                            look_real(PayloadId::normal_image)};
    ASSERT_TRUE(dir.write_file("NODE.BIN", image_made_with(dir, kNormalText, false, set)));
    ASSERT_TRUE(dir.make_dir("out"));
    // A directory that holds anything, even a link that leads nowhere, is not the programs' own.
    ASSERT_EQ(symlink("../ELSEWHERE.bin", dir.file("out/NormalImage.bin").c_str()), 0);
    const ProcessResult dangling = run_process({REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"},
                                               {.working_dir = dir.path()});
    EXPECT_EQ(dangling.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(dangling.stdout_text, "out is not empty: nothing extracted\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR", "out"}));
    // Iterating over a directory yields the link itself without following it, so a link that leads
    // nowhere still counts as one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("out")),
                            std::filesystem::directory_iterator()),
              1); // the link alone
    // With the link gone, out exists and is empty, which the tool accepts. The next two runs start
    // from that state.
    ASSERT_EQ(unlink(dir.file("out/NormalImage.bin").c_str()), 0);

    // A disk that fills after the two card programs: none of the three stays, and a second
    // try, with room, finds no file in its way.
    const ProcessResult full =
        run_process({REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"},
                    {.working_dir = dir.path(), .file_size_limit_bytes = 20000});
    // The limit of 20000 bytes applies to each file: 15168 and 15876 fit under it, the master's
    // 32768 do not. So the failure comes at the third program, when the first two have already
    // been written.
    EXPECT_EQ(full.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(full.stdout_text, "cannot write out/NormalImage.bin\n");
    // The directory was there before the run, so it stays and just its contents are taken back. In
    // the tests below out does not exist at first and must vanish as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR", "out"}));
    const ProcessResult again = run_process({REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"},
                                            {.working_dir = dir.path()});
    EXPECT_EQ(again.exit_status, 0) << again.stdout_text;
    EXPECT_TRUE(file_in(dir, "out/TerminalCardProgram.bin") == set.terminal);
}

// Whether any entry below root is a temporary name of the output layer.
bool holds_temporary_anywhere(const std::string& root) {
    // Searches all levels because a temporary could be left beside the new directory as well as
    // inside it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename().string().starts_with(".rezed-")) {
            return true;
        }
    }
    return false;
}

// Counts the links of the file seam and fails the third.
int links_made = 0;
// Stands in for the link entry of FileCalls, which has no place for extra data, so the count is a
// global that a test must set back to 0 before each run. The first two calls go through to the
// system, which puts two programs under their names before the third fails with EIO.
int link_failing_the_third(int from_directory, const char* from, int to_directory, const char* to,
                           int flags) {
    if (++links_made == 3) {
        errno = EIO;
        return -1;
    }
    return system_file_calls().link(from_directory, from, to_directory, to, flags);
}

TEST(InspectExtract, AProgramThatCannotTakeItsNameTakesTheOthersAway) {
    ScratchDir dir;
    // write_extracted_programs takes the plan as it stands, so a few bytes for each program are
    // enough and no image has to be built.
    const ExtractionPlan plan = {{{PayloadId::ax25_card_program, {1, 2}},
                                  {PayloadId::terminal_card_program, {3, 4}},
                                  {PayloadId::normal_image, {5, 6}}},
                                 {},
                                 {}};
    FileCalls calls = system_file_calls();
    calls.link = link_failing_the_third;
    // The output layer can work with unnamed files or with named temporaries. The two need
    // different clean-up, so the failure is tried with both.
    for (const bool unnamed : {true, false}) {
        links_made = 0;
        allow_unnamed_files(unnamed);
        const FileCalls& previous = use_file_calls(calls);
        std::string report;
        const bool written = write_extracted_programs(plan, dir.file("out"), report,
                                                      [](const std::string&) { return true; });
        // The real calls and the default for unnamed files are put back before the checks, so a
        // failed expectation cannot leave the replaced link in force for later tests.
        use_file_calls(previous);
        allow_unnamed_files(true);
        EXPECT_FALSE(written) << unnamed;
        EXPECT_EQ(report, "cannot write " + dir.file("out") + "/NormalImage.bin\n") << unnamed;
        // An empty listing means that the two programs already linked were removed again, and then
        // the directory that the run itself had made.
        EXPECT_EQ(dir.list(), std::vector<std::string>{}) << unnamed; // no out, no temporary
    }
}

// A seam that counts every file operation and raises a signal at the one numbered raise_at.
int operations = 0;
// Counted from 1. At 0 no signal is raised, because operations is already at least 1 when the two
// are compared; the counting run relies on that.
int raise_at = 0;
int signal_to_raise = 0;

// A page that may not be touched: writing to it is a real fault, delivered at once whatever the
// signal mask says, as a crash inside the run would be.
volatile char* untouchable_page = nullptr;

// Called before the real operation, so a signal at number n strikes when n - 1 operations are
// complete and the nth has not begun. If the signal is held back, raise returns, the operation is
// carried out and the run goes on until the signal is let through.
void count_and_raise() {
    if (++operations != raise_at) {
        return;
    }
    if (signal_to_raise == SIGSEGV) {
        // The pointer is to volatile, so the compiler may not drop this write although nothing
        // reads the value.
        untouchable_page[0] = 1;
    } else {
        raise(signal_to_raise);
    }
}

// Starts from the system's calls and replaces nine of them with versions that count first and then
// do the real work; entries not replaced stay as they are. The lambdas capture nothing, so the
// counter and the signal have to be globals. An operation added to FileCalls needs its own wrapper
// here, or no signal will be tried at it.
FileCalls raising_calls() {
    static FileCalls calls = [] {
        FileCalls c = system_file_calls();
        c.open = [](int d, const char* n, int f, mode_t m) {
            count_and_raise();
            return system_file_calls().open(d, n, f, m);
        };
        c.write = [](int fd, const void* b, std::size_t n) {
            count_and_raise();
            return system_file_calls().write(fd, b, n);
        };
        c.sync = [](int fd) {
            count_and_raise();
            return system_file_calls().sync(fd);
        };
        c.link = [](int fd, const char* f, int td, const char* t, int fl) {
            count_and_raise();
            return system_file_calls().link(fd, f, td, t, fl);
        };
        c.rename = [](int fd, const char* f, int td, const char* t) {
            count_and_raise();
            return system_file_calls().rename(fd, f, td, t);
        };
        c.directory_sync = [](int fd) {
            count_and_raise();
            return system_file_calls().directory_sync(fd);
        };
        c.close = [](int fd) {
            count_and_raise();
            return system_file_calls().close(fd);
        };
        c.unlink = [](int d, const char* n, int f) {
            count_and_raise();
            return system_file_calls().unlink(d, n, f);
        };
        c.make_directory = [](int d, const char* n, mode_t m) {
            count_and_raise();
            return system_file_calls().make_directory(d, n, m);
        };
        return c;
    }();
    return calls;
}

// A run ended by a signal at any operation of the extraction, one the run holds back (SIGTERM)
// or a fault that nothing holds back (SIGSEGV), on a file system with and without unnamed files:
// the new directory stands whole or not at all, and no temporary is left.
TEST(InspectExtract, ASignalAtAnyStepLeavesAllProgramsOrNone) {
    const ExtractionPlan plan = {{{PayloadId::ax25_card_program, {1, 2}},
                                  {PayloadId::terminal_card_program, {3, 4, 5}},
                                  {PayloadId::normal_image, {6}}},
                                 {},
                                 {}};
    // In order of file name, as the entries found are sorted before the comparison: NormalImage
    // comes before TerminalCardProgram although the plan lists it last.
    const std::vector<std::pair<std::string, std::string>> complete = {
        {"Ax25CardProgram.bin", "\x01\x02"},
        {"NormalImage.bin", "\x06"},
        {"TerminalCardProgram.bin", "\x03\x04\x05"}};
    for (const bool unnamed : {true, false}) {
        for (const int signal_number : {SIGTERM, SIGSEGV}) {
            int count = 0;
            // The number of operations is not known at first, so round 1 always runs and sets
            // count on its way. From then on n goes through each operation up to count, in a fresh
            // scratch directory and a fresh child.
            for (int n = 1; n == 1 || n <= count; ++n) {
                ScratchDir dir;
                ASSERT_TRUE(dir.make_dir("parent"));
                // Empties the stdio buffers before the fork, so the child does not inherit pending
                // output that could be printed twice.
                std::fflush(nullptr);
                // The signal ends the child alone. The parent then looks at what is left on disk,
                // as someone would after a crash.
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // The handlers come with the first temporary of a run: one made and dropped
                    // here puts them in place before the first operation counted.
                    allow_unnamed_files(false);
                    // A separate directory for the warm-up, so its temporary cannot be mistaken
                    // for one left by the extraction under dir.
                    ScratchDir first;
                    if (std::optional<OutputPlace> place = resolve_output_place(first.file("X"))) {
                        OutputFile::open(*place);
                    }
                    // PROT_NONE forbids reading and writing, so the write in count_and_raise
                    // faults. The page must be mapped before raising_calls is put in use.
                    untouchable_page = static_cast<char*>(
                        mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
                    allow_unnamed_files(unnamed);
                    // Set back after the warm-up and before the counting calls are in use, so
                    // number 1 is the first operation of the extraction itself.
                    operations = 0;
                    raise_at = n;
                    signal_to_raise = signal_number;
                    const FileCalls calls = raising_calls();
                    use_file_calls(calls);
                    std::string report;
                    const bool written =
                        write_extracted_programs(plan, dir.file("parent/out"), report,
                                                 [](const std::string&) { return true; });
                    use_file_calls(system_file_calls());
                    // Reached when no signal ended the run. _exit runs no destructors, so the
                    // child's copy of dir cannot touch the directory the parent is about to
                    // inspect, and the child does not go on with the test loop. An exit status has
                    // 8 bits, so the count is capped at 200, which keeps it apart from the 255 of
                    // a failed write.
                    _exit(written ? std::min(operations, 200) : 255);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                // In the first round count is still 0, so a failure there reads 1 of 0.
                const std::string context = std::to_string(n) + " of " + std::to_string(count) +
                                            ", signal " + std::to_string(signal_number) +
                                            (unnamed ? "" : ", named temporaries");
                if (n == 1 && WIFEXITED(status)) {
                    ADD_FAILURE() << context << ": the signal did not end the run";
                }
                // Done in the parent, once for each pairing of file kind and signal, because count
                // starts at 0 again for each. It uses the same plan and file kind as the child, so
                // its number of operations is the upper limit for n.
                if (count == 0) {
                    // The run that counts: the same extraction without a signal.
                    ScratchDir counting;
                    std::string report;
                    operations = 0;
                    raise_at = 0;
                    allow_unnamed_files(unnamed);
                    const FileCalls calls = raising_calls();
                    use_file_calls(calls);
                    EXPECT_TRUE(write_extracted_programs(plan, counting.file("out"), report,
                                                         [](const std::string&) { return true; }));
                    // The counting calls must be gone before the checks below and before the next
                    // scratch directory is made.
                    use_file_calls(system_file_calls());
                    allow_unnamed_files(true);
                    count = operations;
                }
                // Holding SIGTERM back only delays it: the run must still end by that signal, not
                // by a normal exit. A child that finished with an exit status, or died of another
                // signal, fails here.
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << context;
                EXPECT_FALSE(holds_temporary_anywhere(dir.path())) << context;
                // Both outcomes are allowed: no directory when the signal came early, or the
                // finished one when it came late. If the directory exists, it must hold exactly
                // the three files with all their bytes.
                if (std::filesystem::exists(dir.file("parent/out"))) {
                    std::vector<std::pair<std::string, std::string>> found;
                    for (const auto& entry :
                         std::filesystem::directory_iterator(dir.file("parent/out"))) {
                        const std::string name = entry.path().filename().string();
                        found.emplace_back(name, file_in(dir, "parent/out/" + name));
                    }
                    // A directory iterator gives its entries in no fixed order.
                    std::sort(found.begin(), found.end());
                    EXPECT_EQ(found, complete) << context;
                }
            }
        }
    }
}

} // namespace
} // namespace rezed
