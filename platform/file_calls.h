// The one narrow seam through which the outputs, the parameter file's reader and the program-file
// check reach the file system: one call per operation, never one per byte. A run goes through the
// system's own calls; a test may put a table of its own in their place to count the operations of
// a run and to make any one of them fail, so that every failure path of the outputs is walked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <sys/types.h>

namespace rezed {

// The operations, one kind for each entry of FileCalls.
enum class FileOperation {
    open,
    read,
    map,
    write,
    sync,
    link,
    rename,
    directory_sync,
    close,
    unlink,
    make_directory
};

// Each entry behaves as the system call it is named after: -1 (or MAP_FAILED) with errno set on
// failure.
struct FileCalls {
    int (*open)(int directory, const char* name, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, std::size_t count);
    // A private read-only mapping of the first size bytes of fd.
    void* (*map)(int fd, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t count);
    int (*sync)(int fd);
    int (*link)(int from_directory, const char* from, int to_directory, const char* to, int flags);
    int (*rename)(int from_directory, const char* from, int to_directory, const char* to);
    // fsync of a directory opened for reading.
    int (*directory_sync)(int fd);
    int (*close)(int fd);
    int (*unlink)(int directory, const char* name, int flags);
    int (*make_directory)(int directory, const char* name, mode_t mode);
};

// The system's own calls.
const FileCalls& system_file_calls();

// The calls in use.
const FileCalls& file_calls();

// Puts calls in use (they must outlive their use) and returns the table used before.
const FileCalls& use_file_calls(const FileCalls& calls);

// Writes all of bytes to fd through the calls in use, going on after a signal or a short write;
// false at the first write that fails or writes nothing.
bool write_all(int fd, std::span<const std::uint8_t> bytes);

} // namespace rezed
