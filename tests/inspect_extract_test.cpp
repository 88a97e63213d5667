// rezed-inspect --extract: the node programs an image was made with come back
// as the payload files of the build, byte for byte; stand-ins and damaged
// images give nothing.
#include "inspect/program_extraction.h"
#include "platform/file_calls.h"
#include "platform/output_file.h"
#include "tests/support/carried_programs.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tools/operator_like_program.h"
#include "payload/payload_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace rezed {
namespace {

constexpr std::size_t kMaster = 0x8000;
constexpr std::size_t kChecksumSlot = 0x7FFC; // in a master image, two bytes
constexpr std::size_t kTerminalAt = 0x3B40;

std::string read_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (file != nullptr) {
        for (int c; (c = std::fgetc(file)) != EOF;) {
            bytes += static_cast<char>(c);
        }
        std::fclose(file);
    }
    return bytes;
}

std::string shipped(PayloadId id) {
    return read_file(std::string(REZED_SOURCE_DIR) + "/payload/" +
                     std::string(payload_shape(id).name) + std::string(kPayloadFileSuffix));
}

std::uint8_t at(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// A stand-in with its marker overwritten, so that nothing tells it from a real
// program; a card program gets its record sums made right again. No build carries it: the
// operator-like programs of a test build have another text there.
std::string look_real(PayloadId id) {
    const std::string bytes = shipped(id);
    const std::vector<std::uint8_t> program = operator_like_program(
        payload_shape(id), std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
        "OTHER PROGRAMS THAN ANY BUILD CARRIES");
    EXPECT_FALSE(std::equal(program.begin(), program.end(), bytes.begin(), bytes.end()));
    return std::string(program.begin(), program.end());
}

std::string complemented(const std::string& bytes) {
    std::string out = bytes;
    for (char& c : out) {
        c = static_cast<char>(~c);
    }
    return out;
}

void store_checksum(std::string& image) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kChecksumSlot; ++i) {
        if (i < 0x7E00 || i >= 0x7F00) {
            sum += at(image, kMaster + i);
        }
    }
    image[kMaster + kChecksumSlot] = static_cast<char>((sum >> 8) & 0xFF);
    image[kMaster + kChecksumSlot + 1] = static_cast<char>(sum & 0xFF);
}

struct ProgramSet {
    std::string ax25;
    std::string terminal;
    std::string master;
};

// The image the compiler would have written from text with these programs:
// the compiled configuration block (all the compiler writes in the master)
// placed into the set's master, the set's card programs in the lower half.
std::string image_made_with(const ScratchDir& dir, const std::string& text, bool solo,
                            const ProgramSet& set) {
    EXPECT_TRUE(dir.write_file("NODE.PAR", text));
    const ProcessResult run = run_process({REZED_EXE, "NODE.PAR"}, {.working_dir = dir.path()});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    std::string image = dir.read_file("NODE.BIN").value_or("");
    EXPECT_EQ(image.size(), 65536u);
    image.replace(0, set.ax25.size(), complemented(set.ax25));
    image.replace(kTerminalAt, set.terminal.size(), complemented(set.terminal));
    const std::size_t compiled = solo ? 300 : 296; // the NormalImage's entry code follows at 296
    image.replace(kMaster + compiled, set.master.size() - compiled, set.master.substr(compiled));
    store_checksum(image);
    return image;
}

std::string file_in(const ScratchDir& dir, const std::string& name) {
    return dir.read_file(name).value_or("<missing>");
}

std::string outside_checksum_slot(std::string master) {
    return master.erase(kChecksumSlot, 2);
}

constexpr const char* kNormalText = "MYCALL qx1abc 0 9\nSPEED 8\nMODE 1 1200 d\nPARMS s 5 1\n"
                                    "TERMINAL 1\nLINKS 1 qx1xyz-2 #\nEND\n";
constexpr const char* kSoloText = "SOLO\nSPEED 16\nMODE 1 9600 sy\nAX25 1\nMAIL qx1bbs\n"
                                  "LINKS 1 qx1xyz\nEND\n";

TEST(InspectExtract, GivesBackTheProgramsTheImageWasMadeWith) {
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
        const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                                look_real(PayloadId::terminal_card_program), look_real(c.master)};
        ASSERT_TRUE(dir.write_file("NODE.BIN", image_made_with(dir, c.text, c.solo, set)));
        const ProcessResult result = run_process(
            {REZED_INSPECT_EXE, "--extract", "programs", "NODE.BIN"}, {.working_dir = dir.path()});
        EXPECT_EQ(result.exit_status, 0) << result.stdout_text;
        const std::string master_name =
            std::string(payload_shape(c.master).name) + std::string(kPayloadFileSuffix);
        EXPECT_EQ(result.stdout_text,
                  "wrote programs/Ax25CardProgram.bin (15168 bytes)\n"
                  "wrote programs/TerminalCardProgram.bin (15876 bytes)\n"
                  "wrote programs/" +
                      master_name +
                      " (32768 bytes)\n"
                      "Build with -DREZED_PAYLOAD_DIR=programs to carry these programs\n");

        EXPECT_TRUE(file_in(dir, "programs/Ax25CardProgram.bin") == set.ax25);
        EXPECT_TRUE(file_in(dir, "programs/TerminalCardProgram.bin") == set.terminal);
        const std::string master = file_in(dir, "programs/" + master_name);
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

    const ProcessResult report = run_process({REZED_INSPECT_EXE, dir.file("NODE.BIN")});
    EXPECT_EQ(report.exit_status, 1);
    for (const char* line : {
             "Mycall: QX1ABC  SSIDs: 0-9\n",
             "    FAILED master program at 0x8000-0xFFFF: expected the built-in SoloImage or "
             "NormalImage, found unknown master program, with the configuration area of the "
             "NormalImage\n",
             "    note   Ax25CardProgram: expected the built-in Ax25CardProgram, found another "
             "program\n",
             "    note   TerminalCardProgram: expected the built-in TerminalCardProgram, found "
             "another program\n",
             "1 check(s) failed\n",
         }) {
        EXPECT_NE(report.stdout_text.find(line), std::string::npos) << line;
    }

    // The lines are right; only this build cannot give the same image from them.
    const ProcessResult recovered = run_process({REZED_INSPECT_EXE, "--par", dir.file("NODE.BIN")});
    EXPECT_EQ(recovered.exit_status, 1);
    EXPECT_EQ(
        recovered.stdout_text,
        "* Recovered by rezed-inspect from " + dir.file("NODE.BIN") +
            "\n"
            "* Master program: unknown, with the configuration area of the NormalImage\n"
            "* Image check failed: master program at 0x8000-0xFFFF: expected the built-in "
            "SoloImage or NormalImage, found unknown master program, with the configuration "
            "area of the NormalImage\n"
            "* Ax25CardProgram: another program; compiling gives the built-in Ax25CardProgram\n"
            "* TerminalCardProgram: another program; compiling gives the built-in "
            "TerminalCardProgram\n"
            // The marker stood 16 bytes into the data of the first record, behind its 4-byte head.
            "* Not the same image: compiled by this build, the lines give another "
            "Ax25CardProgram (byte 0x0014)\n"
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
    EXPECT_EQ(part.exit_status, 0);
    EXPECT_EQ(part.stdout_text, "NormalImage is a stand-in program: not extracted\n"
                                "wrote part/Ax25CardProgram.bin (15168 bytes)\n"
                                "wrote part/TerminalCardProgram.bin (15876 bytes)\n"
                                "Build with -DREZED_PAYLOAD_DIR=part to carry these programs\n");

    // NODE.BIN as compiled: the programs this build carries, stand-ins left out.
    const ProcessResult compiled = run_process(
        {REZED_INSPECT_EXE, "--extract", "carried", "NODE.BIN"}, {.working_dir = dir.path()});
    std::string skipped;
    std::string wrote;
    for (const PayloadId id :
         {PayloadId::ax25_card_program, PayloadId::terminal_card_program, PayloadId::normal_image}) {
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
            read_file(std::string(REZED_TEST_PAYLOAD_DIR) + "/" + name + ".bin");
        EXPECT_TRUE(shape.kind == PayloadKind::master_image
                        ? outside_checksum_slot(extracted) == outside_checksum_slot(original)
                        : extracted == original)
            << name;
    }
    if (wrote.empty()) {
        EXPECT_EQ(compiled.exit_status, 1);
        EXPECT_EQ(compiled.stdout_text, "No programs extracted from NODE.BIN:\n"
                                        "    the image holds only stand-in programs\n");
        EXPECT_FALSE(dir.read_file("carried/NormalImage.bin").has_value());
    } else {
        EXPECT_EQ(compiled.exit_status, 0);
        EXPECT_EQ(compiled.stdout_text,
                  skipped + wrote + "Build with -DREZED_PAYLOAD_DIR=carried to carry these programs\n");
    }
}

TEST(InspectExtract, WritesNothingFromADamagedImageOrOverAnExistingFile) {
    ScratchDir dir;
    const ProgramSet set = {look_real(PayloadId::ax25_card_program),
                            look_real(PayloadId::terminal_card_program),
                            look_real(PayloadId::normal_image)};
    std::string image = image_made_with(dir, kNormalText, false, set);
    std::string damaged = image;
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
    EXPECT_FALSE(dir.read_file("out/Ax25CardProgram.bin").has_value());

    ASSERT_TRUE(dir.write_file("SOUND.BIN", image));
    ASSERT_TRUE(dir.make_dir("out"));
    ASSERT_TRUE(dir.write_file("out/NormalImage.bin", "kept"));
    const ProcessResult blocked = run_process({REZED_INSPECT_EXE, "--extract", "out", "SOUND.BIN"},
                                              {.working_dir = dir.path()});
    EXPECT_EQ(blocked.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(blocked.stdout_text, "out/NormalImage.bin exists already: not overwritten\n");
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
    // A link that leads nowhere names no file to write: nothing is written through it.
    ASSERT_EQ(symlink("../ELSEWHERE.bin", dir.file("out/NormalImage.bin").c_str()), 0);
    const ProcessResult dangling = run_process(
        {REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"}, {.working_dir = dir.path()});
    EXPECT_EQ(dangling.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(dangling.stdout_text, "cannot write out/NormalImage.bin\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR", "out"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("out")),
                            std::filesystem::directory_iterator()),
              1); // the link alone
    ASSERT_EQ(unlink(dir.file("out/NormalImage.bin").c_str()), 0);

    // A disk that fills after the two card programs: none of the three stays, and a second
    // try, with room, finds no file in its way.
    const ProcessResult full =
        run_process({REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"},
                    {.working_dir = dir.path(), .file_size_limit_bytes = 20000});
    EXPECT_EQ(full.exit_status, 2); // a file that cannot be written
    EXPECT_EQ(full.stdout_text, "cannot write out/NormalImage.bin\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
    const ProcessResult again = run_process({REZED_INSPECT_EXE, "--extract", "out", "NODE.BIN"},
                                            {.working_dir = dir.path()});
    EXPECT_EQ(again.exit_status, 0) << again.stdout_text;
    EXPECT_TRUE(file_in(dir, "out/TerminalCardProgram.bin") == set.terminal);
}

// Counts the links of the file seam and fails the third.
int links_made = 0;
int link_failing_the_third(int from_directory, const char* from, int to_directory,
                           const char* to, int flags) {
    if (++links_made == 3) {
        errno = EIO;
        return -1;
    }
    return system_file_calls().link(from_directory, from, to_directory, to, flags);
}

TEST(InspectExtract, AProgramThatCannotTakeItsNameTakesTheOthersAway) {
    ScratchDir dir;
    const ExtractionPlan plan = {{{PayloadId::ax25_card_program, {1, 2}},
                                  {PayloadId::terminal_card_program, {3, 4}},
                                  {PayloadId::normal_image, {5, 6}}},
                                 {},
                                 {}};
    FileCalls calls = system_file_calls();
    calls.link = link_failing_the_third;
    for (const bool unnamed : {true, false}) {
        links_made = 0;
        allow_unnamed_files(unnamed);
        const FileCalls& previous = use_file_calls(calls);
        std::string report;
        const bool written = write_extracted_programs(plan, dir.file("out"), report);
        use_file_calls(previous);
        allow_unnamed_files(true);
        EXPECT_FALSE(written) << unnamed;
        EXPECT_EQ(report, "cannot write " + dir.file("out") + "/NormalImage.bin\n") << unnamed;
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("out"))) << unnamed;
    }
}

} // namespace
} // namespace rezed
