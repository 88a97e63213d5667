// rezed-inspect and rezed-net with every file operation of a run failing in turn, in a child of
// the test program with a seam of its own in place of the system's calls. Wherever it fails, the
// run says so and ends with status 2, leaves no temporary and no half-written output, and keeps
// whatever stood before; a failure that costs nothing the run needs (a mapping made up for by a
// read, a close of what was only read) changes nothing at all.
#include "inspect/inspect_run.h"
#include "net/net_run.h"
#include "platform/file_calls.h"
#include "tests/support/child_run.h"
#include "tests/support/extractable_image.h"
#include "tests/support/fault_walk.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

// What a file operation works on.
enum class Side {
    input,     // a file the run reads
    directory, // a directory an output is placed in
    output,    // an output file, or its temporary
};

struct ReaderSeam {
    int fail_at = 0;  // the operation that fails, counted from 1; 0 for none
    bool maps = true; // false: no file can be mapped, so every input is read
    int count = 0;    // operations so far
    bool hit = false; // whether fail_at was reached
    FileOperation failed_kind = FileOperation::open;
    Side failed_side = Side::input;
    bool failed_after_naming = false; // a close of an output that had its name already
};

ReaderSeam seam;
std::map<int, Side> sides; // of open descriptors
std::map<int, bool> named; // open descriptors of outputs that have taken their name

bool fails(FileOperation kind, Side side) {
    if (++seam.count != seam.fail_at) {
        return false;
    }
    seam.hit = true;
    seam.failed_kind = kind;
    seam.failed_side = side;
    errno = EIO;
    return true;
}

Side side_of(int fd) {
    const auto found = sides.find(fd);
    return found != sides.end() ? found->second : Side::input;
}

int seam_open(int directory, const char* name, int flags, mode_t mode) {
    const Side side = (flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0 ? Side::output
                      : (flags & O_DIRECTORY) != 0                               ? Side::directory
                                                                                 : Side::input;
    if (fails(FileOperation::open, side)) {
        return -1;
    }
    const int fd = system_file_calls().open(directory, name, flags, mode);
    if (fd >= 0) {
        sides[fd] = side;
    }
    return fd;
}

ssize_t seam_read(int fd, void* buffer, std::size_t count) {
    return fails(FileOperation::read, side_of(fd)) ? -1
                                                   : system_file_calls().read(fd, buffer, count);
}

void* seam_map(int fd, std::size_t size) {
    if (!seam.maps) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    return fails(FileOperation::map, side_of(fd)) ? MAP_FAILED : system_file_calls().map(fd, size);
}

ssize_t seam_write(int fd, const void* buffer, std::size_t count) {
    return fails(FileOperation::write, Side::output) ? -1
                                                     : system_file_calls().write(fd, buffer, count);
}

int seam_sync(int fd) {
    return fails(FileOperation::sync, Side::output) ? -1 : system_file_calls().sync(fd);
}

int seam_link(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    if (fails(FileOperation::link, Side::output)) {
        return -1;
    }
    const int result = system_file_calls().link(from_directory, from, to_directory, to, flags);
    if (result == 0 && (flags & AT_EMPTY_PATH) != 0) {
        named[from_directory] = true;
    }
    return result;
}

int seam_rename(int from_directory, const char* from, int to_directory, const char* to) {
    return fails(FileOperation::rename, Side::output)
               ? -1
               : system_file_calls().rename(from_directory, from, to_directory, to);
}

int seam_directory_sync(int fd) {
    return fails(FileOperation::directory_sync, Side::directory)
               ? -1
               : system_file_calls().directory_sync(fd);
}

int seam_close(int fd) {
    const Side side = side_of(fd);
    sides.erase(fd);
    const bool after_naming = named[fd];
    named.erase(fd);
    if (fails(FileOperation::close, side)) {
        seam.failed_after_naming = after_naming;
        system_file_calls().close(fd); // a close that fails still frees the descriptor
        return -1;
    }
    return system_file_calls().close(fd);
}

int seam_unlink(int directory, const char* name, int flags) {
    return fails(FileOperation::unlink, Side::output)
               ? -1
               : system_file_calls().unlink(directory, name, flags);
}

int seam_make_directory(int directory, const char* name, mode_t mode) {
    return fails(FileOperation::make_directory, Side::directory)
               ? -1
               : system_file_calls().make_directory(directory, name, mode);
}

constexpr FileCalls kSeamCalls = {seam_open,  seam_read,   seam_map,           seam_write,
                                  seam_sync,  seam_link,   seam_rename,        seam_directory_sync,
                                  seam_close, seam_unlink, seam_make_directory};

struct SeamRun {
    ReaderSeam seam;
    int exit_status;
    std::string stdout_text;
    std::string stderr_text;
};

using Run = int (*)(int argc, char** argv);

// Runs run on arguments in dir, in a child of the test program, with the seam set up so.
SeamRun run_through_seam(const ScratchDir& dir, Run run, std::vector<std::string> arguments,
                         const ReaderSeam& setup) {
    SeamRun result{};
    result.seam = setup;
    const test::ChildRun child = test::run_in_child(dir, "", &result.seam, sizeof result.seam, [&] {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        seam = result.seam;
        use_file_calls(kSeamCalls);
        const int status = run(static_cast<int>(arguments.size()), argv.data());
        use_file_calls(system_file_calls());
        result.seam = seam;
        return status;
    });
    result.exit_status = child.exit_status;
    result.stdout_text = child.stdout_text;
    result.stderr_text = child.stderr_text;
    return result;
}

// How a run ends, by the operation that failed.
enum class Outcome {
    clean,     // as without the failure
    unread,    // an input could not be read
    unwritten, // an output could not be written: none of it stands
    unsynced,  // the outputs stand complete, their directory could not be synced
};

Outcome outcome_of(const ReaderSeam& failed, Outcome named_close, bool unsynced_is_unwritten) {
    const FileOperation kind = failed.failed_kind;
    const Side side = failed.failed_side;
    if (kind == FileOperation::close && failed.failed_after_naming) {
        return named_close;
    }
    if (side == Side::input) {
        return kind == FileOperation::open || kind == FileOperation::read ? Outcome::unread
                                                                          : Outcome::clean;
    }
    if (side == Side::directory) {
        return kind == FileOperation::close ? Outcome::clean
               : kind == FileOperation::directory_sync && !unsynced_is_unwritten
                   ? Outcome::unsynced
                   : Outcome::unwritten;
    }
    return Outcome::unwritten;
}

bool holds_temporary(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.starts_with(".rezed-"); });
}

// One program's run and what its outcomes look like.
struct Walk {
    const char* what;
    Run run;
    std::vector<std::string> arguments;
    void (*prepare)(const ScratchDir&);
    // The directory (relative to the scratch directory) whose entries are the run's outputs.
    const char* output_dir;
    std::string unread_stderr;    // all of standard error when the input cannot be read
    const char* unwritten_stdout; // what standard output ends with when an output fails, or
    const char* unwritten_stderr; // what standard error ends with
    const char* unsynced_stdout;
    const char* unsynced_stderr;
    // A close that fails once the output has its name: the program either takes the output back
    // (unwritten) or leaves it standing (unsynced); either way it says so.
    Outcome named_close = Outcome::unwritten;
    // Whether a directory that cannot be synced takes the output back too.
    bool unsynced_is_unwritten = false;
};

const std::string kNormalText = "MYCALL qx1abc 0 9\nSPEED 8\nMODE 1 1200 d\nPARMS s 5 1\n"
                                "TERMINAL 1\nLINKS 1 qx1xyz-2 #\nEND\n";

void prepare_image(const ScratchDir& dir) {
    ASSERT_TRUE(dir.make_dir("in"));
    ScratchDir compile;
    const test::ProgramSet set = {test::look_real(PayloadId::ax25_card_program),
                                  test::look_real(PayloadId::terminal_card_program),
                                  test::look_real(PayloadId::normal_image)};
    ASSERT_TRUE(
        dir.write_file("in/NODE.BIN", test::image_made_with(compile, kNormalText, false, set)));
    ASSERT_TRUE(dir.make_dir("out"));
}

void prepare_network(const ScratchDir& dir) {
    ASSERT_TRUE(dir.make_dir("in"));
    ASSERT_TRUE(dir.write_file("in/NODE.PAR", kNormalText));
    ASSERT_TRUE(dir.make_dir("out"));
    ASSERT_TRUE(dir.write_file("out/net.svg", "old map"));
}

std::vector<Walk> walks() {
    std::vector<Walk> list = {
        {"rezed-inspect",
         run_inspect,
         {"rezed-inspect", "in/NODE.BIN"},
         prepare_image,
         "out",
         "rezed-inspect: cannot read in/NODE.BIN: Input/output error\n",
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {"rezed-inspect --par",
         run_inspect,
         {"rezed-inspect", "--par", "in/NODE.BIN"},
         prepare_image,
         "out",
         "rezed-inspect: cannot read in/NODE.BIN: Input/output error\n",
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        // All or nothing: a directory that cannot be synced takes the programs away again.
        {"rezed-inspect --extract",
         run_inspect,
         {"rezed-inspect", "--extract", "out", "in/NODE.BIN"},
         prepare_image,
         "out",
         "rezed-inspect: cannot read in/NODE.BIN: Input/output error\n",
         "\n",
         "",
         nullptr,
         nullptr,
         Outcome::unwritten,
         true},
        {"rezed-net",
         run_net,
         {"rezed-net", "in/NODE.PAR"},
         prepare_network,
         "out",
         "in/NODE.PAR: error: cannot read: Input/output error\n"
         "rezed-net: 0 nodes, 0 links; 1 error, 0 warnings, 0 notes\n",
         nullptr,
         nullptr,
         nullptr,
         nullptr},
    };
#ifdef REZED_NET_HAS_MAP
    list.push_back({"rezed-net --map",
                    run_net,
                    {"rezed-net", "--map", "out/net.svg", "in/NODE.PAR"},
                    prepare_network,
                    "out",
                    "in/NODE.PAR: error: cannot read: Input/output error\n"
                    "rezed-net: 0 nodes, 0 links; 1 error, 0 warnings, 0 notes\n"
                    "rezed-net: the map out/net.svg is not drawn: a file given cannot be read\n",
                    "",
                    "rezed-net: cannot write the map out/net.svg: Input/output error\n",
                    "",
                    "rezed-net: cannot write the map out/net.svg: Input/output error\n",
                    Outcome::unsynced});
#endif
    return list;
}

// Every entry of directory in dir, with its bytes.
std::map<std::string, std::string> contents(const ScratchDir& dir, const char* directory) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(directory))) {
        const std::string name = entry.path().filename().string();
        found[name] = dir.read_file(std::string(directory) + "/" + name).value_or("<unreadable>");
    }
    return found;
}

TEST(ReaderFaultInjection, EveryFileOperationOfInspectAndNetFailsInTurn) {
    for (const Walk& walk : walks()) {
        for (const bool maps : {true, false}) {
            SCOPED_TRACE(std::string(walk.what) + (maps ? "" : ", no file can be mapped"));
            std::map<std::string, std::string> before;
            std::map<std::string, std::string> written;
            SeamRun clean{};
            const auto run_with = [&](const ScratchDir& dir, int fail_at) {
                return run_through_seam(dir, walk.run, walk.arguments,
                                        {.fail_at = fail_at, .maps = maps});
            };
            const auto clean_run = [&](const ScratchDir& dir, int& operations) {
                before = contents(dir, walk.output_dir);
                clean = run_with(dir, 0);
                ASSERT_LT(clean.exit_status, 2) << clean.stderr_text;
                ASSERT_GT(clean.seam.count, 1);
                written = contents(dir, walk.output_dir);
                operations = clean.seam.count;
            };
            test::walk_failures(walk.prepare, clean_run, [&](const ScratchDir& dir, int n) {
                const SeamRun run = run_with(dir, n);
                const std::string context =
                    "operation " + std::to_string(n) + " (kind " +
                    std::to_string(static_cast<int>(run.seam.failed_kind)) + ", side " +
                    std::to_string(static_cast<int>(run.seam.failed_side)) + ")";
                ASSERT_TRUE(run.seam.hit) << context;
                const Outcome outcome =
                    outcome_of(run.seam, walk.named_close, walk.unsynced_is_unwritten);
                const std::map<std::string, std::string> after = contents(dir, walk.output_dir);
                EXPECT_FALSE(holds_temporary(dir.list())) << context;
                switch (outcome) {
                case Outcome::clean:
                    EXPECT_EQ(run.exit_status, clean.exit_status) << context;
                    EXPECT_EQ(run.stdout_text, clean.stdout_text) << context;
                    EXPECT_EQ(run.stderr_text, clean.stderr_text) << context;
                    EXPECT_EQ(after, written) << context;
                    break;
                case Outcome::unread:
                    EXPECT_EQ(run.exit_status, 2) << context;
                    EXPECT_EQ(run.stdout_text, "") << context;
                    EXPECT_EQ(run.stderr_text, walk.unread_stderr) << context;
                    EXPECT_EQ(after, before) << context;
                    break;
                case Outcome::unwritten:
                    ASSERT_NE(walk.unwritten_stdout, nullptr) << context << ": writes nothing";
                    EXPECT_EQ(run.exit_status, 2) << context;
                    EXPECT_TRUE(run.stdout_text.ends_with(walk.unwritten_stdout))
                        << context << run.stdout_text;
                    EXPECT_NE(run.stdout_text + run.stderr_text,
                              clean.stdout_text + clean.stderr_text)
                        << context;
                    EXPECT_TRUE(run.stderr_text.ends_with(walk.unwritten_stderr))
                        << context << run.stderr_text;
                    EXPECT_EQ(after, before) << context;
                    break;
                case Outcome::unsynced:
                    ASSERT_NE(walk.unsynced_stdout, nullptr) << context << ": writes nothing";
                    EXPECT_EQ(run.exit_status, 2) << context;
                    EXPECT_TRUE(run.stdout_text.ends_with(walk.unsynced_stdout))
                        << context << run.stdout_text;
                    EXPECT_TRUE(run.stderr_text.ends_with(walk.unsynced_stderr))
                        << context << run.stderr_text;
                    EXPECT_EQ(after, written) << context;
                    break;
                }
            });
        }
    }
}

} // namespace
} // namespace rezed
