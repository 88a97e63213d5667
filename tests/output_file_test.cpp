// Output files that are written whole or not at all: the temporary beside
// the target, the permissions, and the targets that are written in place.
#include "platform/output_file.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

mode_t permissions_of(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class UmaskScope {
  public:
    explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
    ~UmaskScope() { umask(old_); }

  private:
    mode_t old_;
};

// An output opened at path, with the place it resolved to (which the file refers to).
struct OpenedOutput {
    std::unique_ptr<OutputPlace> place;
    std::optional<OutputFile> file;
};

OpenedOutput open_output(const std::string& path) {
    OpenedOutput opened;
    if (std::optional<OutputPlace> place = resolve_output_place(path)) {
        opened.place = std::make_unique<OutputPlace>(std::move(*place));
        if (std::optional<OutputFile> file = OutputFile::open(*opened.place)) {
            opened.file.emplace(std::move(*file));
        }
    }
    return opened;
}

bool write_whole(const std::string& path, const std::string& text,
                 Placing placing = Placing::replace) {
    OpenedOutput out = open_output(path);
    return out.file && out.file->write(bytes_of(text)) && out.file->complete() &&
           out.file->place(placing) && sync_directories({out.place.get()});
}

TEST(OutputFile, NewFileGetsThePlainCreateModeNotTheTemporarys) {
    ScratchDir dir;
    const UmaskScope mask(0002);
    ASSERT_TRUE(write_whole(dir.file("OUT.BIN"), "new"));
    EXPECT_EQ(dir.read_file("OUT.BIN"), "new");
    EXPECT_EQ(permissions_of(dir.file("OUT.BIN")), 0664u);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"OUT.BIN"}); // no temporary behind
}

TEST(OutputFile, ReplacedFileKeepsItsPermissions) {
    ScratchDir dir;
    const UmaskScope mask(0002);
    ASSERT_TRUE(dir.write_file("OUT.BIN", "a much longer old content"));
    ASSERT_EQ(chmod(dir.file("OUT.BIN").c_str(), 0640), 0);
    ASSERT_TRUE(write_whole(dir.file("OUT.BIN"), "new"));
    EXPECT_EQ(dir.read_file("OUT.BIN"), "new");
    EXPECT_EQ(permissions_of(dir.file("OUT.BIN")), 0640u);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"OUT.BIN"});
}

// A replacement never carries a set-user-ID, set-group-ID or sticky bit over. Root replacing
// another user's file leaves that user's file; anyone else's is their own.
TEST(OutputFile, ReplacedFileDropsItsSetIdBitsAndRootKeepsItsOwner) {
    for (const bool named : {false, true}) {
        allow_unnamed_files(!named);
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("OUT.BIN", "old"));
        const bool root = geteuid() == 0;
        const uid_t owner = root ? 65534 : geteuid();
        const gid_t group = root ? 65534 : getegid();
        ASSERT_EQ(chown(dir.file("OUT.BIN").c_str(), owner, group), 0);
        ASSERT_EQ(chmod(dir.file("OUT.BIN").c_str(), 07777), 0);
        ASSERT_TRUE(write_whole(dir.file("OUT.BIN"), "new")) << named;
        struct stat status {};
        ASSERT_EQ(stat(dir.file("OUT.BIN").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0777u) << named;
        EXPECT_EQ(status.st_uid, owner) << named;
        EXPECT_EQ(status.st_gid, group) << named;
        EXPECT_EQ(dir.read_file("OUT.BIN"), "new");
        EXPECT_EQ(dir.list(), std::vector<std::string>{"OUT.BIN"}) << named;
    }
    allow_unnamed_files(true);
}

TEST(OutputFile, WithoutPlacingTheTargetStaysAsItWas) {
    for (const bool named : {false, true}) {
        allow_unnamed_files(!named);
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("OLD.BIN", "old"));
        for (const char* name : {"OLD.BIN", "NEW.BIN"}) {
            for (const bool completed : {false, true}) {
                OpenedOutput out = open_output(dir.file(name));
                ASSERT_TRUE(out.file) << name;
                ASSERT_TRUE(out.file->write(bytes_of("half")));
                ASSERT_TRUE(!completed || out.file->complete());
            }
        }
        EXPECT_EQ(dir.read_file("OLD.BIN"), "old") << named;
        // Neither NEW.BIN nor a temporary.
        EXPECT_EQ(dir.list(), std::vector<std::string>{"OLD.BIN"}) << named;
    }
    allow_unnamed_files(true);
}

TEST(OutputFile, NeverReplacingKeepsAFileThatCameMeanwhile) {
    for (const bool named : {false, true}) {
        allow_unnamed_files(!named);
        ScratchDir dir;
        OpenedOutput out = open_output(dir.file("NEW.BIN"));
        ASSERT_TRUE(out.file && out.file->write(bytes_of("new")) && out.file->complete());
        ASSERT_TRUE(dir.write_file("NEW.BIN", "came meanwhile"));
        EXPECT_FALSE(out.file->place(Placing::never_replace)) << named;
        EXPECT_FALSE(out.file->in_place()) << named;
        EXPECT_EQ(dir.read_file("NEW.BIN"), "came meanwhile") << named;
        out.file.reset();
        EXPECT_EQ(dir.list(), std::vector<std::string>{"NEW.BIN"}) << named;
        ASSERT_TRUE(write_whole(dir.file("OTHER.BIN"), "new", Placing::never_replace));
        EXPECT_EQ(dir.read_file("OTHER.BIN"), "new") << named;
    }
    allow_unnamed_files(true);
}

// Every signal whose default ends the process, written out here: the operator's and the
// system's, the real-time ones, and those a fault raises.
std::vector<int> signals_that_end_a_run() {
    std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,   SIGUSR2,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGIO,   SIGSTKFLT, SIGABRT,
                                SIGTRAP,   SIGSYS,  SIGSEGV, SIGBUS,  SIGILL,  SIGFPE};
    for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) {
        signals.push_back(rt);
    }
    return signals;
}

// Runs deeper until the stack is gone: the fault that only a handler on another stack survives.
volatile bool deeper = true;
int overflow_the_stack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return (deeper ? overflow_the_stack(depth + 1) : 0) + frame[0];
}

// Each ending signal arriving while a named temporary exists, and a stack that overflows: the
// handler removes the temporary. An unnamed file never has a name to leave behind, not even when
// the process is killed (no handler of the run's is in place then: the faults' signals are left
// to whatever else handles them, a sanitizer's runtime among them).
TEST(OutputFile, AnEndingSignalLeavesNoTemporaryBehind) {
    constexpr int kStackOverflow = 0;
    std::vector<int> named_endings = signals_that_end_a_run();
    named_endings.push_back(kStackOverflow);
    const std::vector<int> unnamed_endings = {SIGHUP, SIGINT,   SIGTERM, SIGUSR1,
                                              SIGPWR, SIGRTMIN, SIGKILL};
    for (const bool named : {false, true}) {
        const std::vector<int>& endings = named ? named_endings : unnamed_endings;
        for (const int signal_number : endings) {
            ScratchDir dir;
            ASSERT_TRUE(dir.write_file("NODE.BIN", "old"));
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                allow_unnamed_files(!named);
                OpenedOutput out = open_output(dir.file("NODE.BIN"));
                if (out.file && out.file->write(bytes_of("half"))) {
                    if (signal_number == kStackOverflow) {
                        _exit(overflow_the_stack(0));
                    }
                    raise(signal_number); // the run is ended mid-file
                }
                _exit(3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const int expected = signal_number == kStackOverflow ? SIGSEGV : signal_number;
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == expected)
                << signal_number << " " << status;
            EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.BIN"}) << signal_number;
            EXPECT_EQ(dir.read_file("NODE.BIN"), "old");
        }
    }
}

// A run started with a signal ignored (nohup, a shell's background job) keeps it ignored while a
// named temporary stands beside the output: the signal neither ends it nor takes the temporary.
// The child is the first of its process to guard a temporary, as each test runs alone.
TEST(OutputFile, AnIgnoredSignalStaysIgnoredWhileATemporaryIsPending) {
    for (const int signal_number : {SIGHUP, SIGINT, SIGTERM}) {
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.BIN", "old"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(signal_number, SIG_IGN);
            allow_unnamed_files(false);
            OpenedOutput out = open_output(dir.file("NODE.BIN"));
            const bool placed = out.file && out.file->write(bytes_of("ha")) &&
                                raise(signal_number) == 0 && out.file->write(bytes_of("lf")) &&
                                out.file->complete() && out.file->place(Placing::replace);
            _exit(placed ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << signal_number << " " << status;
        EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.BIN"}) << signal_number;
        EXPECT_EQ(dir.read_file("NODE.BIN"), "half") << signal_number;
    }
}

TEST(OutputFile, LinkIsFollowedAndStaysALink) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("real"));
    ASSERT_TRUE(dir.write_file("real/OUT.BIN", "old"));
    ASSERT_EQ(symlink("real/OUT.BIN", dir.file("OUT.BIN").c_str()), 0);
    ASSERT_TRUE(write_whole(dir.file("OUT.BIN"), "new"));
    EXPECT_EQ(dir.read_file("real/OUT.BIN"), "new");
    struct stat status {};
    ASSERT_EQ(lstat(dir.file("OUT.BIN").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// A pipe in the scratch directory stands for a device: a broken test then
// cannot replace anything outside it.
TEST(OutputFile, WhatIsNoRegularFileIsWrittenInPlace) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.file("PIPE.BIN").c_str(), 0666), 0);
    const int reader = ::open(dir.file("PIPE.BIN").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(write_whole(dir.file("PIPE.BIN"), "through the pipe"));
    char received[32] = {};
    EXPECT_EQ(read(reader, received, sizeof received), 16);
    EXPECT_STREQ(received, "through the pipe");
    close(reader);
    struct stat status {};
    ASSERT_EQ(lstat(dir.file("PIPE.BIN").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)); // not replaced by a regular file
    EXPECT_EQ(dir.list(), std::vector<std::string>{"PIPE.BIN"});
}

TEST(OutputFile, RefusesWhatCannotBeWrittenAndLeavesItAlone) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("DIR.BIN"));
    ASSERT_TRUE(dir.write_file("FILE", "a file"));
    ASSERT_EQ(symlink("missing/OUT.BIN", dir.file("DANGLING.BIN").c_str()), 0);
    ASSERT_EQ(symlink("GONE.BIN", dir.file("NOWHERE.BIN").c_str()), 0);
    ASSERT_EQ(symlink("LOOP.BIN", dir.file("LOOP.BIN").c_str()), 0);
    EXPECT_FALSE(open_output(dir.file("DIR.BIN")).file);
    for (const char* name : {"DANGLING.BIN", "NOWHERE.BIN", "LOOP.BIN", "NO_SUCH_DIR/OUT.BIN",
                             "FILE/OUT.BIN", "OUT/", "DIR.BIN/.."}) {
        EXPECT_FALSE(resolve_output_place(dir.file(name))) << name;
    }
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"DANGLING.BIN", "DIR.BIN", "FILE", "LOOP.BIN",
                                                    "NOWHERE.BIN"}));
}

TEST(OutputFile, ResolvesDotsAndLinksInTheDirectoryPart) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("a"));
    ASSERT_TRUE(dir.make_dir("a/b"));
    ASSERT_EQ(symlink("a/b", dir.file("TO_B").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a").c_str(), dir.file("a/b/UP").c_str()), 0);
    ASSERT_TRUE(write_whole(dir.file("TO_B/./UP/../a/b/OUT.BIN"), "deep"));
    EXPECT_EQ(dir.read_file("a/b/OUT.BIN"), "deep");
    ASSERT_TRUE(write_whole(dir.file("TO_B/UP/b/OUT.BIN"), "again"));
    EXPECT_EQ(dir.read_file("a/b/OUT.BIN"), "again");
}

TEST(OutputFile, RefusesAFileTheUserMayNotWrite) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("OUT.BIN", "old"));
    ASSERT_EQ(chmod(dir.file("OUT.BIN").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); // the directory itself is writable
    // Root may write any file, so the open is tried as an ordinary user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        _exit(open_output(dir.file("OUT.BIN")).file ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "opened a read-only file";
    EXPECT_EQ(dir.read_file("OUT.BIN"), "old");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"OUT.BIN"});
}

} // namespace
} // namespace rezed
