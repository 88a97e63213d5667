#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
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
    sync_directory_of(target_path_);
    return true;
}

} // namespace rezed
