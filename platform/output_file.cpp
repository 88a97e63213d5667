#include "platform/output_file.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed {

namespace {

// The mode a file gets from a plain create, before the umask.
constexpr mode_t kPlainCreateMode = 0666;
constexpr mode_t kPermissionBits = 07777;

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Replacing a link would cut it: the file it points to is the one replaced.
// A dangling link names no file that could be replaced safely.
std::optional<std::string> follow_link(const std::string& path) {
    struct stat link_status;
    if (lstat(path.c_str(), &link_status) != 0 || !S_ISLNK(link_status.st_mode)) {
        return path;
    }
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// The directory part of path with its trailing '/', empty for the current directory.
std::string directory_prefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Once the rename is done the new file is in place; making the rename itself
// durable is a bonus that some file systems refuse, so a failure is no error.
void sync_directory_of(const std::string& path) {
    const std::string prefix = directory_prefix(path);
    const int fd =
        ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// An operator who interrupts the run while a file is written must not find a
// stray temporary beside the target: the handler removes the one being written
// (unlink is safe in a handler) and then ends the process as the signal would.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
char pending_temporary[4096];

extern "C" void remove_temporary_and_reraise(int signal_number) {
    if (pending_temporary[0] != '\0') {
        unlink(pending_temporary);
    }
    // Installed with SA_RESETHAND, so this ends the process as the signal would.
    raise(signal_number);
}

// Makes path (shorter than pending_temporary) the temporary that an ending
// signal removes.
void guard_temporary(const std::string& path) {
    std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
    struct sigaction removing {};
    removing.sa_handler = remove_temporary_and_reraise;
    removing.sa_flags = SA_RESETHAND;
    sigemptyset(&removing.sa_mask);
    for (const int signal_number : kEndingSignals) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {
            sigaction(signal_number, &removing, nullptr);
        }
    }
}

// The temporary is gone or renamed: an ending signal has nothing to remove.
void release_temporary() {
    pending_temporary[0] = '\0';
}

} // namespace

bool name_is_taken(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

void ignore_file_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<OutputFile> OutputFile::open(const std::string& path) {
    const std::optional<std::string> target = follow_link(path);
    if (!target) {
        return std::nullopt;
    }
    struct stat status;
    if (stat(target->c_str(), &status) != 0) {
        return errno == ENOENT ? open_beside(*target, kPlainCreateMode & ~current_umask())
                               : std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        return open_in_place(*target);
    }
    // The rename would replace a file the operator may not write; a plain
    // create would have been refused, so this is refused too.
    if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    return open_beside(*target, status.st_mode & kPermissionBits);
}

std::optional<OutputFile> OutputFile::open_in_place(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    return OutputFile(fd, target, std::string());
}

std::optional<OutputFile> OutputFile::open_beside(const std::string& target, mode_t mode) {
    std::string temporary = directory_prefix(target) + ".rezed-XXXXXX";
    if (temporary.size() >= sizeof pending_temporary) {
        return std::nullopt;
    }
    // No ending signal may come between the create and the guard.
    sigset_t ending;
    sigset_t previous_mask;
    sigemptyset(&ending);
    for (const int signal_number : kEndingSignals) {
        sigaddset(&ending, signal_number);
    }
    sigprocmask(SIG_BLOCK, &ending, &previous_mask);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
        guard_temporary(temporary);
    }
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
    if (fd < 0) {
        return std::nullopt;
    }
    OutputFile file(fd, target, temporary);
    // mkstemp creates the file 0600; the operator's file must not end up so.
    if (fchmod(fd, mode) != 0) {
        return std::nullopt;
    }
    return file;
}

OutputFile::OutputFile(int fd, std::string target_path, std::string temporary_path)
    : fd_(fd), target_path_(std::move(target_path)), temporary_path_(std::move(temporary_path)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_), target_path_(std::move(other.target_path_)),
      temporary_path_(std::move(other.temporary_path_)), failed_(other.failed_) {
    other.fd_ = -1;
    other.temporary_path_.clear();
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_path_.empty()) {
        unlink(temporary_path_.c_str());
        temporary_path_.clear();
        release_temporary();
    }
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
    while (!failed_ && !bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failed_ = true;
        } else {
            bytes = bytes.subspan(static_cast<std::size_t>(count));
        }
    }
    return !failed_;
}

bool OutputFile::commit() {
    if (failed_ || fd_ < 0) {
        discard();
        return false;
    }
    if (temporary_path_.empty()) {
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    bool ok = fsync(fd_) == 0;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || rename(temporary_path_.c_str(), target_path_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_path_.clear();
    release_temporary();
    sync_directory_of(target_path_);
    return true;
}

} // namespace rezed
