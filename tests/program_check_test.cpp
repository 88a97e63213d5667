// The damage check of the program's own file: the check on a file image, and
// the built rezed started from damaged and intact copies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/program_check.h"

namespace rezed {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kCorrupted = " corrupted  [04C38A71]\n";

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
    std::fwrite(image.data(), 1, image.size(), program);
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

// A directory of its own under the temporary directory, removed with all it holds.
class ScratchDir {
  public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "rezed-check-XXXXXX").string();
        if (mkdtemp(name.data())) {
            path_ = name;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct ProcessRun {
    int status; // exit status, or -1 when the process did not exit
    std::string out;
    std::string err;
};

std::string read_file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts program (a path, or a name looked up on search_path when given) in
// cwd with no arguments and stdin from /dev/null.
ProcessRun run_program(const std::filesystem::path& cwd, const std::string& program,
                       const char* search_path = nullptr) {
    const std::filesystem::path out_file = cwd / "stdout.txt";
    const std::filesystem::path err_file = cwd / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0 || dup2(in, 0) < 0 ||
            dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(126);
        }
        if (search_path) {
            setenv("PATH", search_path, 1);
        }
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return {-1, "", ""};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file_text(out_file),
            read_file_text(err_file)};
}

Bytes built_rezed() {
    std::ifstream in(REZED_EXE, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        const std::filesystem::path program = dir.path() / "rezed";
        write_executable(program, copy);

        const ProcessRun run = run_program(dir.path(), program.string());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, "\n\a" + program.string() + kCorrupted) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

// Started by a name found on PATH, from a directory that holds no rezed: the
// name the program was started with is no path to its file there.
class StartedThroughPath : public testing::Test {
  protected:
    void start(const Bytes& image) {
        ASSERT_FALSE(dir_.path().empty());
        const std::filesystem::path bin = dir_.path() / "bin";
        const std::filesystem::path elsewhere = dir_.path() / "work";
        std::filesystem::create_directory(bin);
        std::filesystem::create_directory(elsewhere);
        write_executable(bin / "rezed", image);
        run_ = run_program(elsewhere, "rezed", bin.c_str());
    }

    ScratchDir dir_;
    ProcessRun run_{};
};

TEST_F(StartedThroughPath, IntactCopyRuns) {
    start(built_rezed());
    EXPECT_TRUE(shows_banner(run_.err)) << run_.err;
    EXPECT_EQ(run_.err.find("corrupted"), std::string::npos) << run_.err;
}

TEST_F(StartedThroughPath, DamagedCopyIsReportedByTheNameItWasStartedWith) {
    Bytes copy = built_rezed();
    copy.back() ^= 0x01;
    start(copy);
    EXPECT_EQ(run_.status, 1);
    EXPECT_EQ(run_.err, "\n\arezed" + kCorrupted);
}

} // namespace
} // namespace rezed
