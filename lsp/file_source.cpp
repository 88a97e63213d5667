/*
 * Lists, stamps and loads files through POSIX calls and keeps no state between them, so a call
 * sees the disk as it is at that moment. A directory or file that cannot be opened ends in an
 * empty list or nullopt, with no reason passed on. Symbolic links are followed throughout.
 */
#include "lsp/file_source.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed::lsp {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::optional<FileStamp> regular_stamp(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // Seconds and nanoseconds join in one count: 2 s and 5 ns give 2'000'000'005.
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                         status.st_mtim.tv_nsec};
}

} // namespace

std::vector<std::string> DiskFiles::regular_files(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return names;
    }
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat status;
        // Flag 0 follows symbolic links, so a link to a regular file is listed under the link's
        // own name. An entry that vanished since readdir is skipped.
        if (fstatat(dir_fd, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    return names;
}

std::optional<FileStamp> DiskFiles::stamp(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return regular_stamp(status);
}

std::optional<std::vector<std::uint8_t>> DiskFiles::read(const std::string& path) {
    // Non-blocking, so that a named pipe put in a file's place between the listing and the
    // read never stops the server; only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status;
    std::optional<std::vector<std::uint8_t>> bytes;
    // Testing the open descriptor rather than the path makes the file that is checked the one that
    // is read.
    if (fstat(fd, &status) == 0 && regular_stamp(status) &&
        static_cast<std::uint64_t>(status.st_size) <= kMaxFileSize) {
        bytes.emplace();
        std::uint8_t block[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // The file may grow after fstat, so the limit is tested again before a block is added.
            // A failure drops the bytes read so far rather than return part of a file.
            if (got < 0 || bytes->size() + static_cast<std::size_t>(got) > kMaxFileSize) {
                bytes.reset();
                break;
            }
            if (got == 0) {
                break;
            }
            bytes->insert(bytes->end(), block, block + got);
        }
    }
    close(fd);
    return bytes;
}

} // namespace rezed::lsp
