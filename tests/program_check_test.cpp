// The damage check of the program's own file: the check on a file image, and
// the built rezed started from damaged and intact copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/program_check.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

namespace rezed {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The refusal, and what mends it.
const std::string kCorrupted =
    " corrupted  [04C38A71]\n"
    "The file is not as built (strip and objcopy change it too): reinstall it,\n"
    "or stamp a file changed on purpose with stamp_program of a REZED build.\n";

std::string read_text(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

struct CheckRun {
    ProgramCheck outcome;
    std::string messages;
};

CheckRun check_image(const Bytes& image) {
    std::FILE* program = std::tmpfile();
    std::FILE* messages = std::tmpfile();
    // An empty image has no data pointer, and fwrite may not be handed none.
    if (!image.empty()) {
        std::fwrite(image.data(), 1, image.size(), program);
    }
    std::rewind(program);
    const ProgramCheck outcome = check_program_image(program, "/opt/node/REZED", messages);
    CheckRun run{outcome, read_text(messages)};
    std::fclose(program);
    std::fclose(messages);
    return run;
}

TEST(ProgramCheck, PassesOnlyAMatchingStamp) {
    struct Case {
        const char* name;
        Bytes image;
        ProgramCheck outcome;
    };
    const Case cases[] = {
        {"abc stamped 0x5674 low byte first", {'a', 'b', 'c', 0x74, 0x56}, ProgramCheck::passed},
        {"only the stamp, 0x00FF", {0xFF, 0x00}, ProgramCheck::passed},
        {"stamp high byte first", {'a', 'b', 'c', 0x56, 0x74}, ProgramCheck::corrupted},
        {"stamp zero", {'a', 'b', 'c', 0x00, 0x00}, ProgramCheck::corrupted},
        {"one byte", {0x74}, ProgramCheck::corrupted},
        {"empty", {}, ProgramCheck::corrupted},
    };
    for (const Case& c : cases) {
        const CheckRun run = check_image(c.image);
        EXPECT_EQ(run.outcome, c.outcome) << c.name;
        const std::string message =
            c.outcome == ProgramCheck::corrupted ? "\n\a/opt/node/REZED" + kCorrupted : "";
        EXPECT_EQ(run.messages, message) << c.name;
    }
}

TEST(ProgramCheck, ChecksFromWhereTheFileStandsAndFromAPipe) {
    // "abc" stamped 0x5674, low byte first, behind bytes that the check must not see.
    const Bytes image = {'j', 'u', 'n', 'k', 'a', 'b', 'c', 0x74, 0x56};
    std::FILE* program = std::tmpfile();
    ASSERT_NE(program, nullptr);
    std::fwrite(image.data(), 1, image.size(), program);
    std::fseek(program, 4, SEEK_SET);
    EXPECT_EQ(check_program_image(program, "rezed", stderr), ProgramCheck::passed);
    std::rewind(program);
    EXPECT_EQ(check_program_image(program, "rezed", stderr), ProgramCheck::corrupted);
    std::fclose(program);

    // A pipe cannot be mapped; its bytes are read instead.
    std::FILE* piped = popen("printf 'abc\\164\\126'", "r"); // "abc", 0x74, 0x56
    ASSERT_NE(piped, nullptr);
    EXPECT_EQ(check_program_image(piped, "rezed", stderr), ProgramCheck::passed);
    pclose(piped);
}

TEST(ProgramCheck, ReadErrorCountsAsCorrupted) {
    // Opening a directory succeeds, and its first read fails.
    std::FILE* program = std::fopen(testing::TempDir().c_str(), "rb");
    ASSERT_NE(program, nullptr);
    std::FILE* messages = std::tmpfile();
    EXPECT_EQ(check_program_image(program, "rezed", messages), ProgramCheck::corrupted);
    EXPECT_EQ(read_text(messages), "\n\arezed" + kCorrupted);
    std::fclose(program);
    std::fclose(messages);
}

// Starts program with no arguments in cwd, with stdin at its end; a bare name
// is looked up on search_path through the shell, as an operator's shell would.
ProcessResult run_program(const std::string& cwd, const std::string& program,
                          const char* search_path = nullptr) {
    RunOptions options{.working_dir = cwd};
    if (search_path == nullptr) {
        return run_process({program}, options);
    }
    options.extra_env = {std::string("PATH=") + search_path};
    return run_process({"/bin/sh", "-c", "exec " + program}, options);
}

Bytes built_rezed() {
    const std::string bytes = test::read_file_text(REZED_EXE).value_or("");
    return Bytes(bytes.begin(), bytes.end());
}

void write_executable(const std::filesystem::path& path, const Bytes& image) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

// What a started rezed shows when it passes its check: the banner's empty line
// and its top left corner.
bool shows_banner(const std::string& err) {
    return err.rfind("\n\xC9", 0) == 0;
}

// Byte 0x28 is the low byte of the ELF header's section header offset, which
// only the binutils read: the loader still starts such a copy, so its own
// check must catch the damage.
constexpr std::size_t kSectionHeaderOffsetByte = 0x28;

TEST(ProgramCheckRun, DamagedCopyRefusesToRunBeforeTheBanner) {
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    };
    const Case cases[] = {
        {"flipped byte in the ELF header", [](Bytes& b) { b[kSectionHeaderOffsetByte] ^= 0xFF; }},
        {"flipped last byte before the stamp", [](Bytes& b) { b[b.size() - 3] ^= 0x01; }},
        {"stamp bytes changed",
         [](Bytes& b) {
             b[b.size() - 2] ^= 0xFF;
             b[b.size() - 1] ^= 0xFF;
         }},
        {"truncated by one byte", [](Bytes& b) { b.pop_back(); }},
    };
    const Bytes intact = built_rezed();
    ASSERT_GT(intact.size(), 64u);
    for (const Case& c : cases) {
        const ScratchDir dir;
        ASSERT_FALSE(dir.path().empty());
        Bytes copy = intact;
        c.damage(copy);
        const std::string program = dir.file("rezed");
        write_executable(program, copy);

        const ProcessResult run = run_program(dir.path(), program);
        EXPECT_EQ(run.exit_status, 1) << c.name;
        EXPECT_EQ(run.stderr_text, "\n\a" + program + kCorrupted) << c.name;
        EXPECT_EQ(run.stdout_text, "") << c.name;
    }
}

// What distribution packaging and an operator's hand do to an installed program: each change is
// refused with the mend, and the stamping tool, the mend for a change made on purpose, makes
// the changed file run again.
TEST(ProgramCheckRun, ChangedAfterItsBuildRunsAgainOnlyOnceStampedAgain) {
    const char* const changes[] = {"strip rezed", "objcopy --add-gnu-debuglink=rezed.debug rezed"};
    for (const char* change : changes) {
        const ScratchDir dir;
        ASSERT_FALSE(dir.path().empty());
        const std::string program = dir.file("rezed");
        write_executable(program, built_rezed());
        ASSERT_TRUE(dir.write_file("rezed.debug", "the debug information\n"));
        const RunOptions in_dir{.working_dir = dir.path()};
        ASSERT_EQ(run_process({"/bin/sh", "-c", change}, in_dir).exit_status, 0) << change;

        const ProcessResult refused = run_program(dir.path(), program);
        EXPECT_EQ(refused.exit_status, 1) << change;
        EXPECT_EQ(refused.stderr_text, "\n\a" + program + kCorrupted) << change;

        ASSERT_EQ(run_process({REZED_STAMP_PROGRAM_EXE, program}).exit_status, 0) << change;
        const ProcessResult mended = run_program(dir.path(), program);
        EXPECT_TRUE(shows_banner(mended.stderr_text)) << change << mended.stderr_text;
    }
}

// Started by a name found on PATH, from a directory that holds no rezed: the
// name the program was started with is no path to its file there.
class StartedThroughPath : public testing::Test {
  protected:
    void start(const Bytes& image) {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(dir_.make_dir("bin"));
        ASSERT_TRUE(dir_.make_dir("work"));
        write_executable(dir_.file("bin/rezed"), image);
        run_ = run_program(dir_.file("work"), "rezed", dir_.file("bin").c_str());
    }

    ScratchDir dir_;
    ProcessResult run_{};
};

TEST_F(StartedThroughPath, IntactCopyRuns) {
    start(built_rezed());
    EXPECT_TRUE(shows_banner(run_.stderr_text)) << run_.stderr_text;
    EXPECT_EQ(run_.stderr_text.find("corrupted"), std::string::npos) << run_.stderr_text;
}

TEST_F(StartedThroughPath, DamagedCopyIsReportedByTheNameItWasStartedWith) {
    Bytes copy = built_rezed();
    copy.back() ^= 0x01;
    start(copy);
    EXPECT_EQ(run_.exit_status, 1);
    EXPECT_EQ(run_.stderr_text, "\n\arezed" + kCorrupted);
}

} // namespace
} // namespace rezed
