// Runs in which a write or a read fails on purpose. Wherever it fails, the run says so, ends with
// status 1, leaves every file that stood before exactly as it was (or, once the new binary file
// had its name, that file complete) and leaves no temporary file behind.
#include "driver/run_sequence.h"
#include "platform/file_calls.h"
#include "platform/output_file.h"
#include "tests/support/child_run.h"
#include "tests/support/expected_banner.h"
#include "tests/support/fault_walk.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/test_texts.h"
#include "tests/support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::after_banner;
using test::kCleanCompile;
using test::kCleanFile;
using test::kQuestion;

const std::string kWritingBinary = "\nWriting binary file \"NODE.BIN\"...";
const std::string kWritingList = "\nWriting list file \"NODE.LST\"...";
const std::string kWriteError = "\n\aFile write error\n";
const std::string kOldBinary = "old binary";
const std::string kOldList = "old list";

// Whether the directory holds a temporary name of the output layer.
bool holds_temporary(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.starts_with(".rezed-"); });
}

// ---- Outputs that the file system refuses, in whole runs of the built program

// What stands in place of the binary file after the run.
enum class Binary { old_or_none, complete };

struct WriteFailure {
    std::string what;
    std::vector<std::string> arguments = {};
    void (*prepare)(const ScratchDir&) = nullptr;
    bool outputs_exist = false; // NODE.BIN and NODE.LST stand before the run
    std::optional<long> file_size_limit = std::nullopt;
    bool file_size_signal_ignored = false; // by whoever starts the run
    std::string after_compile = "";        // standard error after the compile summary
    Binary binary = Binary::old_or_none;
    std::vector<std::string> listing = {};                      // the directory afterwards
    std::vector<std::pair<std::string, std::string>> kept = {}; // files and their old contents
};

std::vector<WriteFailure> write_failures() {
    const std::vector<std::string> all = {"NODE.BIN", "NODE.LST", "NODE.PAR"};
    const std::vector<std::string> parameter_only = {"NODE.PAR"};
    std::vector<WriteFailure> cases;
    // Limits on the size of a file the run may write: nothing at all, inside the card programs,
    // at the start of the master image, and one byte short of the whole program memory.
    for (const bool exist : {true, false}) {
        for (const long limit : {0L, 1L, 15168L, 32768L, 65535L}) {
            cases.push_back(
                {.what = "limit " + std::to_string(limit) + (exist ? ", outputs exist" : ""),
                 .arguments = {"NODE.PAR"},
                 .outputs_exist = exist,
                 .file_size_limit = limit,
                 .file_size_signal_ignored = true,
                 .after_compile = (exist ? kQuestion : "") + kWritingBinary + kWriteError,
                 .binary = Binary::old_or_none,
                 .listing = exist ? all : parameter_only});
        }
    }
    // 40 blocks of 512 bytes fall in the card programs. A shell leaves SIGXFSZ as it is, so the
    // program itself must keep the signal from ending it with the temporary behind.
    cases.push_back({.what = "a limit set by the shell",
                     .arguments = {"NODE.PAR"},
                     .outputs_exist = true,
                     .file_size_limit = 40 * 512,
                     .after_compile = kQuestion + kWritingBinary + kWriteError,
                     .binary = Binary::old_or_none,
                     .listing = all});
    cases.push_back({.what = "the list file a link into a missing directory",
                     .arguments = {"NODE.PAR"},
                     .prepare =
                         [](const ScratchDir& dir) {
                             ASSERT_EQ(symlink("GONE/NODE.LST", dir.file("NODE.LST").c_str()), 0);
                         },
                     .file_size_signal_ignored = true,
                     .after_compile = "\n\aCan't open list file\n",
                     .binary = Binary::old_or_none,
                     .listing = {"NODE.LST", "NODE.PAR"}});
    cases.push_back({.what = "a read-only directory",
                     .arguments = {"ro/NODE.PAR"},
                     .prepare =
                         [](const ScratchDir& dir) {
                             ASSERT_TRUE(dir.make_dir("ro"));
                             ASSERT_TRUE(dir.write_file("ro/NODE.PAR", kCleanFile));
                             ASSERT_TRUE(dir.write_file("ro/NODE.BIN", kOldBinary));
                             ASSERT_TRUE(dir.write_file("ro/NODE.LST", kOldList));
                             ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
                         },
                     .file_size_signal_ignored = true,
                     .after_compile = "\n\aCan't open output file\n",
                     .binary = Binary::old_or_none,
                     .listing = {"NODE.PAR", "ro"},
                     .kept = {{"ro/NODE.BIN", kOldBinary}, {"ro/NODE.LST", kOldList}}});
    // Walked through, but never readable, so never synced.
    cases.push_back({.what = "a binary file in a directory that may only be searched",
                     .arguments = {"NODE.PAR", "sx/OUT.BIN"},
                     .prepare =
                         [](const ScratchDir& dir) {
                             ASSERT_TRUE(dir.make_dir("sx"));
                             ASSERT_EQ(chmod(dir.file("sx").c_str(), 0311), 0);
                         },
                     .file_size_signal_ignored = true,
                     .after_compile = "\n\aCan't open output file\n",
                     .binary = Binary::old_or_none,
                     .listing = {"NODE.PAR", "sx"}});
    cases.push_back({.what = "a read-only binary file in a writable directory",
                     .arguments = {"NODE.PAR"},
                     .prepare =
                         [](const ScratchDir& dir) {
                             ASSERT_TRUE(dir.write_file("NODE.BIN", kOldBinary));
                             ASSERT_EQ(chmod(dir.file("NODE.BIN").c_str(), 0444), 0);
                         },
                     .file_size_signal_ignored = true,
                     .after_compile = "\n\aCan't open output file\n",
                     .binary = Binary::old_or_none,
                     .listing = {"NODE.BIN", "NODE.PAR"},
                     .kept = {{"NODE.BIN", kOldBinary}}});
    cases.push_back({.what = "a binary file in a missing directory",
                     .arguments = {"NODE.PAR", "NOWHERE/OUT.BIN"},
                     .file_size_signal_ignored = true,
                     .after_compile = "\n\aCan't open output file\n",
                     .binary = Binary::old_or_none,
                     .listing = parameter_only});
    cases.push_back({.what = "a device that refuses the binary file",
                     .arguments = {"NODE.PAR", "/dev/full"},
                     .file_size_signal_ignored = true,
                     // A device is written in place, with no question.
                     .after_compile = "\nWriting binary file \"/DEV/FULL\"..." + kWriteError,
                     .binary = Binary::old_or_none,
                     .listing = parameter_only});
    cases.push_back(
        {.what = "a read-only list file",
         .arguments = {"NODE.PAR"},
         .prepare =
             [](const ScratchDir& dir) {
                 ASSERT_TRUE(dir.write_file("NODE.LST", kOldList));
                 ASSERT_EQ(chmod(dir.file("NODE.LST").c_str(), 0444), 0);
             },
         .file_size_signal_ignored = true,
         .after_compile = kWritingBinary + " OK!" + kWritingList + "\n\aCan't open list file\n",
         .binary = Binary::complete,
         .listing = all,
         .kept = {{"NODE.LST", kOldList}}});
    cases.push_back(
        {.what = "a directory in the way of the list file",
         .arguments = {"NODE.PAR"},
         .prepare = [](const ScratchDir& dir) { ASSERT_TRUE(dir.make_dir("NODE.LST")); },
         .file_size_signal_ignored = true,
         .after_compile = kWritingBinary + " OK!" + kWritingList + "\n\aCan't open list file\n",
         .binary = Binary::complete,
         .listing = all});
    cases.push_back({.what = "a device that refuses the list file",
                     .arguments = {"NODE.PAR"},
                     .prepare =
                         [](const ScratchDir& dir) {
                             ASSERT_EQ(symlink("/dev/full", dir.file("NODE.LST").c_str()), 0);
                         },
                     .file_size_signal_ignored = true,
                     .after_compile = kWritingBinary + " OK!" + kWritingList + kWriteError,
                     .binary = Binary::complete,
                     .listing = all});
    return cases;
}

// Every case runs as an unprivileged user, so that permissions hold and a run meant to write a
// device in place could never replace one.
TEST(FaultInjection, OutputsTheFileSystemRefusesLeaveTheOldFilesAndNoTemporary) {
    if (const std::optional<std::string> why = test::unprivileged_runs_unavailable()) {
        GTEST_SKIP() << *why;
    }
    const test::UnprivilegedProgram program(REZED_EXE);
    for (const WriteFailure& c : write_failures()) {
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
        if (c.outputs_exist) {
            ASSERT_TRUE(dir.write_file("NODE.BIN", kOldBinary));
            ASSERT_TRUE(dir.write_file("NODE.LST", kOldList));
        }
        if (c.prepare != nullptr) {
            c.prepare(dir);
        }
        test::hand_to_unprivileged_user(dir);
        std::vector<std::string> argv = {program.path()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result =
            run_process(argv, {.working_dir = dir.path(),
                               .stdin_text = "y",
                               .file_size_limit_bytes = c.file_size_limit,
                               .file_size_signal_ignored = c.file_size_signal_ignored,
                               .unprivileged = true});
        chmod(dir.file("ro").c_str(), 0755); // so that the scratch directory can go
        EXPECT_EQ(after_banner(result), kCleanCompile + c.after_compile) << c.what;
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(dir.list(), c.listing) << c.what;
        if (c.binary == Binary::complete) {
            EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u) << c.what;
        } else if (c.outputs_exist) {
            EXPECT_EQ(dir.read_file("NODE.BIN"), kOldBinary) << c.what;
            EXPECT_EQ(dir.read_file("NODE.LST"), kOldList) << c.what;
        }
        for (const auto& [name, contents] : c.kept) {
            EXPECT_EQ(dir.read_file(name), contents) << c.what << ": " << name;
        }
    }
    struct stat status {};
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A directory on the way that may be searched but not read is walked through all the same.
TEST(FaultInjection, OutputsBehindADirectoryThatMayOnlyBeSearchedAreWritten) {
    if (const std::optional<std::string> why = test::unprivileged_runs_unavailable()) {
        GTEST_SKIP() << *why;
    }
    const test::UnprivilegedProgram program(REZED_EXE);
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    ASSERT_TRUE(dir.make_dir("sx"));
    ASSERT_TRUE(dir.make_dir("sx/out"));
    test::hand_to_unprivileged_user(dir);
    ASSERT_EQ(chmod(dir.file("sx").c_str(), 0311), 0);
    const ProcessResult result = run_process({program.path(), "NODE.PAR", "sx/out/OUT.BIN"},
                                             {.working_dir = dir.path(), .unprivileged = true});
    chmod(dir.file("sx").c_str(), 0755);
    EXPECT_EQ(result.exit_status, 0) << result.stderr_text;
    EXPECT_EQ(dir.read_file("sx/out/OUT.BIN").value_or("").size(), 65536u);
    EXPECT_TRUE(dir.read_file("sx/out/OUT.LST"));
}

TEST(FaultInjection, TheWholeProgramMemoryFitsALimitOfExactly64KiB) {
    // The counterpart of the limits above: at 65,536 bytes nothing fails.
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    const ProcessResult result =
        test::run_rezed_in(dir, {"NODE.PAR"}, {.file_size_limit_bytes = 65536});
    EXPECT_EQ(after_banner(result),
              kCleanCompile + kWritingBinary + " OK!" + kWritingList + " OK!\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u);
}

// Messages to a standard error that nobody reads any more are dropped; the run goes on. Enough
// diagnostics to fill the console's buffer twice make it write during the compile, too.
TEST(FaultInjection, AStandardErrorThatIsGoneDoesNotEndTheRun) {
    std::string with_warnings;
    for (int i = 0; i < 3000; ++i) { // a new call each: "link table full" once the rows are taken
        with_warnings += std::string("LINKS 1 q") + static_cast<char>('a' + i / 676 % 26) +
                         static_cast<char>('a' + i / 26 % 26) + static_cast<char>('a' + i % 26) +
                         "\n";
    }
    for (const std::string& text : {std::string(kCleanFile), "SPEED 8\nMODE 1 1200\nPARMS s 0 1\n" +
                                                                 with_warnings + "END\n"}) {
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("NODE.PAR", text));
        const ProcessResult result = test::run_rezed_in(dir, {"NODE.PAR"}, {.stderr_closed = true});
        EXPECT_EQ(result.exit_status, 0) << text.size();
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR"}));
        EXPECT_EQ(dir.read_file("NODE.BIN").value_or("").size(), 65536u);
    }
}

TEST(FaultInjection, AParameterFileThatCannotBeReadWritesNothing) {
    if (const std::optional<std::string> why = test::unprivileged_runs_unavailable()) {
        GTEST_SKIP() << *why;
    }
    const test::UnprivilegedProgram program(REZED_EXE);
    struct Case {
        const char* what;
        const char* name;
        std::string after_banner;
    };
    const Case cases[] = {
        {"a directory", "NODE.PAR", "Can't open input file\n"},
        {"a file the user may not read", "SECRET.PAR", "Can't open input file\n"},
        // The first read of the process's own memory at address 0 fails: a read error ends
        // the file as its end would.
        {"a file whose reads fail", "/proc/self/mem",
         "\nCompiling parameter file..."
         "\nLine   1: unexpected end of file"
         "\nLine   1: master speed undefined"
         "\nLine   1: warning: No userport defined"
         "\nLine   1: No channels defined"
         "\n3 error(s) encountered\n\a"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(dir.make_dir("NODE.PAR"));
        ASSERT_TRUE(dir.write_file("SECRET.PAR", kCleanFile));
        ASSERT_EQ(chmod(dir.file("SECRET.PAR").c_str(), 0200), 0);
        test::hand_to_unprivileged_user(dir);
        const std::vector<std::string> before = dir.list();
        const ProcessResult result = run_process({program.path(), c.name, "OUT.BIN"},
                                                 {.working_dir = dir.path(), .unprivileged = true});
        EXPECT_EQ(after_banner(result), c.after_banner) << c.what;
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(dir.list(), before) << c.what;
    }
}

// ---- Every operation of a run through the file seam, made to fail in turn

// What the failing operation worked on.
enum class Role { program, parameter, binary_directory, list_directory, binary, list, other };

// One operation of a run, in the order they came; placed: it gave an output its name.
struct SeamEvent {
    FileOperation kind;
    Role role;
    bool placed;
};

// The file seam of a run in a test: counts the operations, fails the one numbered fail_at (and,
// when asked, the next unlink too), and names what each worked on.
struct Injection {
    int fail_at = 0; // 0: none fails
    bool fail_next_unlink = false;
    bool fail_next_read = false; // after the injected failure, the next read fails too
    bool unnamed_files = true;   // false: the file system refuses unnamed files (EOPNOTSUPP)
    // The kernel links an unnamed file only through /proc/self/fd (ENOENT for the descriptor).
    bool descriptor_link_refused = false;
    // A file system that cannot sync a directory at all answers EINVAL.
    bool directory_sync_unsupported = false;
    // Filled in by the run.
    int count = 0;
    bool hit = false;
    FileOperation failed_kind = FileOperation::open;
    Role failed_role = Role::other;
    bool binary_placed_before = false;
    bool binary_placed = false;
    bool list_placed = false;
    bool unlink_failed = false;
    bool read_failed = false;
    std::array<SeamEvent, 128> events{}; // the first operations of the run
    // The directories synced, by device and inode, each with how often.
    struct SyncedDirectory {
        dev_t device;
        ino_t inode;
        int syncs;
    };
    std::array<SyncedDirectory, 4> synced{};
};

Injection injection;
std::map<int, Role> roles;               // of open descriptors
std::map<std::string, Role> temporaries; // names in the directory
int directories_resolved = 0;            // directories opened for reading
int outputs_opened = 0;

bool fails(FileOperation kind, Role role) {
    if (static_cast<std::size_t>(injection.count) < injection.events.size()) {
        injection.events[static_cast<std::size_t>(injection.count)] = {kind, role, false};
    }
    if (++injection.count != injection.fail_at) {
        return false;
    }
    injection.hit = true;
    injection.failed_kind = kind;
    injection.failed_role = role;
    injection.binary_placed_before = injection.binary_placed;
    errno = EIO;
    return true;
}

Role role_of(int fd) {
    const auto found = roles.find(fd);
    if (found != roles.end()) {
        return found->second;
    }
    // The parameter file's reader opens its file itself and reads through the seam.
    return Role::parameter;
}

Role role_of_name(const char* name) {
    if (std::strcmp(name, "NODE.BIN") == 0) {
        return Role::binary;
    }
    if (std::strcmp(name, "NODE.LST") == 0) {
        return Role::list;
    }
    const auto found = temporaries.find(name);
    return found != temporaries.end() ? found->second : Role::other;
}

Role role_of_descriptor_path(const char* path) {
    const char* prefix = "/proc/self/fd/";
    return std::strncmp(path, prefix, std::strlen(prefix)) == 0
               ? role_of(std::atoi(path + std::strlen(prefix)))
               : Role::other;
}

void note_placed(Role role) {
    if (static_cast<std::size_t>(injection.count) <= injection.events.size()) {
        injection.events[static_cast<std::size_t>(injection.count) - 1].placed = true;
    }
    (role == Role::binary ? injection.binary_placed : injection.list_placed) = true;
}

int fake_open(int directory, const char* name, int flags, mode_t mode) {
    Role role;
    if (std::strcmp(name, "/proc/self/exe") == 0) {
        role = Role::program;
        name = REZED_EXE; // the test program carries no stamp; the built rezed does
    } else if ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0) {
        role = outputs_opened == 0 ? Role::binary : Role::list;
    } else if ((flags & (O_ACCMODE | O_DIRECTORY | O_PATH)) == O_RDONLY) {
        role = Role::parameter; // the only file a run opens to read by its name
    } else {
        role = directories_resolved == 0 ? Role::binary_directory : Role::list_directory;
    }
    if (fails(FileOperation::open, role)) {
        return -1;
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && !injection.unnamed_files) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = system_file_calls().open(directory, name, flags, mode);
    if (fd >= 0) {
        roles[fd] = role;
        if (role == Role::binary || role == Role::list) {
            ++outputs_opened;
            if ((flags & O_CREAT) != 0) {
                temporaries[name] = role;
            }
        } else if ((flags & O_PATH) == 0 && (flags & O_DIRECTORY) != 0) {
            ++directories_resolved;
        }
    }
    return fd;
}

ssize_t fake_read(int fd, void* buffer, std::size_t count) {
    if (fails(FileOperation::read, role_of(fd))) {
        return -1;
    }
    if (injection.fail_next_read && injection.hit && !injection.read_failed) {
        injection.read_failed = true;
        errno = EIO;
        return -1;
    }
    return system_file_calls().read(fd, buffer, count);
}

void* fake_map(int fd, std::size_t size) {
    return fails(FileOperation::map, role_of(fd)) ? MAP_FAILED : system_file_calls().map(fd, size);
}

ssize_t fake_write(int fd, const void* buffer, std::size_t count) {
    return fails(FileOperation::write, role_of(fd)) ? -1
                                                    : system_file_calls().write(fd, buffer, count);
}

int fake_sync(int fd) {
    return fails(FileOperation::sync, role_of(fd)) ? -1 : system_file_calls().sync(fd);
}

int fake_link(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    const bool descriptor = (flags & AT_EMPTY_PATH) != 0;
    if (descriptor && injection.descriptor_link_refused) {
        errno = ENOENT;
        return -1;
    }
    const Role role = descriptor                   ? role_of(from_directory)
                      : from_directory == AT_FDCWD ? role_of_descriptor_path(from)
                                                   : role_of_name(from);
    if (fails(FileOperation::link, role)) {
        return -1;
    }
    const int result = system_file_calls().link(from_directory, from, to_directory, to, flags);
    if (result == 0) {
        if (role_of_name(to) == Role::other) {
            temporaries[to] = role;
        } else {
            note_placed(role);
        }
    }
    return result;
}

int fake_rename(int from_directory, const char* from, int to_directory, const char* to) {
    const Role role = role_of_name(from);
    if (fails(FileOperation::rename, role)) {
        return -1;
    }
    const int result = system_file_calls().rename(from_directory, from, to_directory, to);
    if (result == 0) {
        note_placed(role);
    }
    return result;
}

void count_directory_sync(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) {
        return;
    }
    for (Injection::SyncedDirectory& entry : injection.synced) {
        if (entry.syncs == 0 || (entry.device == status.st_dev && entry.inode == status.st_ino)) {
            entry = {status.st_dev, status.st_ino, entry.syncs + 1};
            return;
        }
    }
}

int fake_directory_sync(int fd) {
    if (fails(FileOperation::directory_sync, Role::other)) {
        return -1;
    }
    count_directory_sync(fd);
    if (injection.directory_sync_unsupported) {
        errno = EINVAL;
        return -1;
    }
    return system_file_calls().directory_sync(fd);
}

int fake_close(int fd) {
    if (fails(FileOperation::close, role_of(fd))) {
        return -1;
    }
    roles.erase(fd);
    return system_file_calls().close(fd);
}

int fake_unlink(int directory, const char* name, int flags) {
    const Role role = role_of_name(name);
    if (fails(FileOperation::unlink, role) ||
        (injection.fail_next_unlink && injection.hit && !injection.unlink_failed)) {
        injection.unlink_failed = true;
        errno = EIO;
        return -1;
    }
    return system_file_calls().unlink(directory, name, flags);
}

// rezed makes no directory: a run that did would meet an operation the table does not know.
int fake_make_directory(int directory, const char* name, mode_t mode) {
    return fails(FileOperation::make_directory, Role::other)
               ? -1
               : system_file_calls().make_directory(directory, name, mode);
}

constexpr FileCalls kFakeCalls = {fake_open,  fake_read,   fake_map,           fake_write,
                                  fake_sync,  fake_link,   fake_rename,        fake_directory_sync,
                                  fake_close, fake_unlink, fake_make_directory};

struct SeamRun {
    Injection injection;
    int exit_status;
    std::string stderr_text;
};

// Runs rezed NODE.PAR in dir in a child of the test program, with the fake seam in place; the
// overwrite question is answered with y.
SeamRun run_through_seam(const ScratchDir& dir, const Injection& setup) {
    SeamRun run{};
    run.injection = setup;
    const test::ChildRun child =
        test::run_in_child(dir, "y", &run.injection, sizeof run.injection, [&] {
            injection = run.injection;
            use_file_calls(kFakeCalls);
            // Started through PATH, so the program file is found only through /proc/self/exe.
            char program[] = "rezed";
            char parameter_file[] = "NODE.PAR";
            char* argv[] = {program, parameter_file, nullptr};
            const int status = run_rezed(2, argv);
            use_file_calls(system_file_calls());
            run.injection = injection;
            return status;
        });
    run.exit_status = child.exit_status;
    run.stderr_text = child.stderr_text;
    return run;
}

// How a run ends, by the operation that failed.
enum class Outcome {
    clean,              // the failure costs nothing the run needs
    silent_end,         // the program file cannot be opened: no message, not even the banner
    corrupted,          // the program file cannot be read
    no_input,           // the parameter file cannot be opened
    no_lines,           // the parameter file's read fails: as an empty file
    binary_refused,     // before the question
    list_refused,       // before the question
    binary_not_created, // its new file, made before the question
    binary_write_error,
    list_not_created,
    list_write_error,
    directory_write_error,
};

struct Expectation {
    FileOperation kind;
    Role role;
    Outcome outcome;
};

// The outcome of each kind of failure; a close of what was only read loses nothing, and a map
// that fails is made up for by reading.
constexpr Expectation kExpectations[] = {
    {FileOperation::open, Role::program, Outcome::silent_end},
    {FileOperation::map, Role::program, Outcome::clean},
    {FileOperation::read, Role::program, Outcome::corrupted},
    {FileOperation::close, Role::program, Outcome::clean},
    {FileOperation::open, Role::parameter, Outcome::no_input},
    {FileOperation::read, Role::parameter, Outcome::no_lines},
    {FileOperation::close, Role::parameter, Outcome::clean},
    {FileOperation::open, Role::binary_directory, Outcome::binary_refused},
    {FileOperation::close, Role::binary_directory, Outcome::clean},
    {FileOperation::open, Role::list_directory, Outcome::list_refused},
    {FileOperation::close, Role::list_directory, Outcome::clean},
    {FileOperation::open, Role::binary, Outcome::binary_not_created},
    {FileOperation::write, Role::binary, Outcome::binary_write_error},
    {FileOperation::sync, Role::binary, Outcome::binary_write_error},
    {FileOperation::link, Role::binary, Outcome::binary_write_error},
    {FileOperation::rename, Role::binary, Outcome::binary_write_error},
    {FileOperation::close, Role::binary, Outcome::binary_write_error},
    {FileOperation::open, Role::list, Outcome::list_not_created},
    {FileOperation::write, Role::list, Outcome::list_write_error},
    {FileOperation::sync, Role::list, Outcome::list_write_error},
    {FileOperation::link, Role::list, Outcome::list_write_error},
    {FileOperation::rename, Role::list, Outcome::list_write_error},
    {FileOperation::close, Role::list, Outcome::list_write_error},
    {FileOperation::directory_sync, Role::other, Outcome::directory_write_error},
};

std::optional<Outcome> expected_outcome(FileOperation kind, Role role) {
    for (const Expectation& e : kExpectations) {
        if (e.kind == kind && e.role == role) {
            return e.outcome;
        }
    }
    return std::nullopt;
}

const std::string kNoLines = "\nCompiling parameter file..."
                             "\nLine   1: unexpected end of file"
                             "\nLine   1: master speed undefined"
                             "\nLine   1: warning: No userport defined"
                             "\nLine   1: No channels defined"
                             "\n3 error(s) encountered\n\a";

// Standard error of a run that ended so, all of it.
std::string expected_errors(Outcome outcome, bool outputs_exist) {
    const std::string banner = test::expected_banner();
    const std::string asked = kCleanCompile + (outputs_exist ? kQuestion : "");
    const std::string binary_done = asked + kWritingBinary + " OK!" + kWritingList;
    switch (outcome) {
    case Outcome::clean:
        return banner + binary_done + " OK!\n";
    case Outcome::silent_end:
        return "";
    case Outcome::corrupted:
        return "\n\arezed corrupted  [04C38A71]\n"
               "The file is not as built (strip and objcopy change it too): reinstall it,\n"
               "or stamp a file changed on purpose with stamp_program of a REZED build.\n";
    case Outcome::no_input:
        return banner + "Can't open input file\n";
    case Outcome::no_lines:
        return banner + kNoLines;
    case Outcome::binary_refused:
        return banner + kCleanCompile + "\n\aCan't open output file\n";
    case Outcome::list_refused:
        return banner + kCleanCompile + "\n\aCan't open list file\n";
    case Outcome::binary_not_created:
        return banner + kCleanCompile + "\n\aCan't open output file\n";
    case Outcome::binary_write_error:
        return banner + asked + kWritingBinary + kWriteError;
    case Outcome::list_not_created:
        return banner + binary_done + "\n\aCan't open list file\n";
    case Outcome::list_write_error:
        return banner + binary_done + kWriteError;
    case Outcome::directory_write_error:
        return banner + binary_done + " OK!\n" + kWriteError;
    }
    return "";
}

std::string describe(const Injection& injection, bool outputs_exist) {
    return "operation " + std::to_string(injection.fail_at) + " (kind " +
           std::to_string(static_cast<int>(injection.failed_kind)) + ", role " +
           std::to_string(static_cast<int>(injection.failed_role)) + ")" +
           (injection.unnamed_files ? "" : ", named temporaries") +
           (injection.descriptor_link_refused ? ", linked through /proc" : "") +
           (outputs_exist ? ", outputs exist" : "");
}

void prepare_run(const ScratchDir& dir, bool outputs_exist) {
    ASSERT_TRUE(dir.write_file("NODE.PAR", kCleanFile));
    if (outputs_exist) {
        ASSERT_TRUE(dir.write_file("NODE.BIN", kOldBinary));
        ASSERT_TRUE(dir.write_file("NODE.LST", kOldList));
    }
}

// The clean run of a walk, through the seam set up so: it writes both outputs.
std::function<void(const ScratchDir&, int&)> clean_through_seam(const Injection& setup) {
    return [setup](const ScratchDir& dir, int& operations) {
        const SeamRun clean = run_through_seam(dir, setup);
        ASSERT_EQ(clean.exit_status, 0) << clean.stderr_text;
        operations = clean.injection.count;
    };
}

// Unnamed files linked through their descriptor or through /proc/self/fd, or none at all.
const Injection kFileSystems[] = {{}, {.descriptor_link_refused = true}, {.unnamed_files = false}};

TEST(FaultInjection, EveryFileOperationOfARunFailsInTurn) {
    for (const Injection& system : kFileSystems) {
        for (const bool outputs_exist : {false, true}) {
            const auto prepare = [&](const ScratchDir& dir) { prepare_run(dir, outputs_exist); };
            std::string new_binary;
            const auto clean_run = [&](const ScratchDir& dir, int& operations) {
                const SeamRun clean = run_through_seam(dir, system);
                ASSERT_EQ(clean.exit_status, 0) << clean.stderr_text;
                ASSERT_GT(clean.injection.count, 10);
                new_binary = dir.read_file("NODE.BIN").value_or("");
                ASSERT_EQ(new_binary.size(), 65536u);
                operations = clean.injection.count;
            };
            test::walk_failures(prepare, clean_run, [&](const ScratchDir& dir, int n) {
                Injection failing = system;
                failing.fail_at = n;
                const SeamRun run = run_through_seam(dir, failing);
                const std::string context = describe(run.injection, outputs_exist);
                ASSERT_TRUE(run.injection.hit) << context;
                const std::optional<Outcome> outcome =
                    expected_outcome(run.injection.failed_kind, run.injection.failed_role);
                ASSERT_TRUE(outcome) << context << ": an operation the table does not know";
                EXPECT_EQ(run.stderr_text, expected_errors(*outcome, outputs_exist)) << context;
                EXPECT_EQ(run.exit_status, *outcome == Outcome::clean ? 0 : 1) << context;
                const std::vector<std::string> names = dir.list();
                EXPECT_FALSE(holds_temporary(names)) << context;
                if (run.injection.binary_placed) {
                    EXPECT_EQ(dir.read_file("NODE.BIN"), new_binary) << context;
                } else if (outputs_exist) {
                    EXPECT_EQ(dir.read_file("NODE.BIN"), kOldBinary) << context;
                } else {
                    EXPECT_FALSE(dir.read_file("NODE.BIN")) << context;
                }
                if (run.injection.list_placed) {
                    EXPECT_TRUE(dir.read_file("NODE.LST")
                                    .value_or("")
                                    .ends_with("Binary Outputs:  0000 0000 0000 0000\r\n"))
                        << context; // complete
                } else {
                    EXPECT_EQ(dir.read_file("NODE.LST"),
                              outputs_exist ? std::optional<std::string>(kOldList) : std::nullopt)
                        << context;
                }
            });
        }
    }
}

// Each output is on disk whole before it takes its name: its last write, then its sync, then the
// link or rename that names it; the directory is synced once both names are in it.
TEST(FaultInjection, EachOutputIsSyncedBeforeItTakesItsNameAndTheDirectoryAfterBoth) {
    for (const Injection& system : kFileSystems) {
        for (const bool outputs_exist : {false, true}) {
            ScratchDir dir;
            prepare_run(dir, outputs_exist);
            const SeamRun run = run_through_seam(dir, system);
            const std::string context = describe(run.injection, outputs_exist);
            ASSERT_EQ(run.exit_status, 0) << context << run.stderr_text;
            const auto& events = run.injection.events;
            ASSERT_LT(static_cast<std::size_t>(run.injection.count), events.size()) << context;
            // Where the last operation that matches came, or -1.
            const auto last = [&](auto matches) {
                int found = -1;
                for (int i = 0; i < run.injection.count; ++i) {
                    found = matches(events[static_cast<std::size_t>(i)]) ? i : found;
                }
                return found;
            };
            int named_last = -1;
            for (const Role role : {Role::binary, Role::list}) {
                SCOPED_TRACE(context + (role == Role::binary ? ", binary" : ", list"));
                const int written = last([role](const SeamEvent& e) {
                    return e.kind == FileOperation::write && e.role == role;
                });
                const int synced = last([role](const SeamEvent& e) {
                    return e.kind == FileOperation::sync && e.role == role;
                });
                const int named =
                    last([role](const SeamEvent& e) { return e.placed && e.role == role; });
                EXPECT_GE(written, 0);
                EXPECT_LT(written, synced);
                EXPECT_LT(synced, named);
                named_last = std::max(named_last, named);
            }
            const int directory_synced =
                last([](const SeamEvent& e) { return e.kind == FileOperation::directory_sync; });
            EXPECT_LT(named_last, directory_synced) << context;
        }
    }
}

// The binary reached through a link into another directory: that directory is synced once as
// well as the list file's, each once.
TEST(FaultInjection, EachDirectoryThatGainedAnOutputIsSyncedOnce) {
    ScratchDir dir;
    prepare_run(dir, false);
    ASSERT_TRUE(dir.make_dir("other"));
    ASSERT_TRUE(dir.write_file("other/NODE.BIN", kOldBinary));
    ASSERT_EQ(symlink("other/NODE.BIN", dir.file("NODE.BIN").c_str()), 0);
    const SeamRun run = run_through_seam(dir, {});
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(dir.read_file("other/NODE.BIN").value_or("").size(), 65536u);
    const auto syncs_of = [&](const std::string& path) {
        struct stat status;
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        for (const Injection::SyncedDirectory& entry : run.injection.synced) {
            if (entry.syncs > 0 && entry.device == status.st_dev && entry.inode == status.st_ino) {
                return entry.syncs;
            }
        }
        return 0;
    };
    EXPECT_EQ(syncs_of(dir.path()), 1);
    EXPECT_EQ(syncs_of(dir.file("other")), 1);
    EXPECT_EQ(run.injection.synced[2].syncs, 0); // no third directory
}

TEST(FaultInjection, ADirectoryThatCannotBeSyncedAtAllCountsAsSynced) {
    ScratchDir dir;
    prepare_run(dir, false);
    const SeamRun run = run_through_seam(dir, {.directory_sync_unsupported = true});
    EXPECT_EQ(run.stderr_text, expected_errors(Outcome::clean, false));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"NODE.BIN", "NODE.LST", "NODE.PAR"}));
}

// A program file that cannot be mapped is read instead; when that read fails too, what was read
// cannot be vouched for.
TEST(FaultInjection, AProgramFileThatCanBeNeitherMappedNorReadIsCorrupted) {
    int maps_failed = 0;
    test::walk_failures(
        [](const ScratchDir& dir) { prepare_run(dir, false); }, clean_through_seam({}),
        [&](const ScratchDir& dir, int n) {
            const SeamRun run = run_through_seam(dir, {.fail_at = n, .fail_next_read = true});
            if (run.injection.failed_kind != FileOperation::map) {
                return;
            }
            ++maps_failed;
            EXPECT_TRUE(run.injection.read_failed);
            EXPECT_EQ(run.stderr_text, expected_errors(Outcome::corrupted, false));
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(dir.list(), std::vector<std::string>{"NODE.PAR"});
        });
    EXPECT_EQ(maps_failed, 1);
}

// Where a failure leaves a named temporary to be removed and that removal fails too, the run
// says which file it left.
TEST(FaultInjection, ATemporaryThatCannotBeRemovedIsNamed) {
    int failures_seen = 0;
    test::walk_failures(
        [](const ScratchDir& dir) { prepare_run(dir, true); },
        clean_through_seam({.unnamed_files = false}),
        [&](const ScratchDir& dir, int n) {
            const SeamRun run = run_through_seam(
                dir, {.fail_at = n, .fail_next_unlink = true, .unnamed_files = false});
            if (!run.injection.unlink_failed) {
                return;
            }
            ++failures_seen;
            const std::vector<std::string> names = dir.list();
            const auto left = std::find_if(names.begin(), names.end(), [](const std::string& name) {
                return name.starts_with(".rezed-");
            });
            ASSERT_NE(left, names.end()) << describe(run.injection, true);
            const std::string named =
                "Temporary file \"" + dir.file(*left) + "\" could not be removed\n";
            EXPECT_TRUE(run.stderr_text.ends_with(kWriteError + named))
                << describe(run.injection, true) << run.stderr_text;
            EXPECT_EQ(run.exit_status, 1);
        });
    // A failed write, sync, close or rename of each output.
    EXPECT_GE(failures_seen, 8);
}

} // namespace
} // namespace rezed
