#include "platform/file_calls.h"

#include <cerrno>
#include <cstdio>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed {

namespace {

int system_open(int directory, const char* name, int flags, mode_t mode) {
    return ::openat(directory, name, flags, mode);
}

void* system_map(int fd, std::size_t size) {
    return ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
}

constexpr FileCalls kSystemCalls = {
    system_open, ::read,  system_map, ::write,    ::fsync,   ::linkat,
    ::renameat,  ::fsync, ::close,    ::unlinkat, ::mkdirat,
};

const FileCalls* calls_in_use = &kSystemCalls;

} // namespace

const FileCalls& system_file_calls() {
    return kSystemCalls;
}

const FileCalls& file_calls() {
    return *calls_in_use;
}

const FileCalls& use_file_calls(const FileCalls& calls) {
    const FileCalls& previous = *calls_in_use;
    calls_in_use = &calls;
    return previous;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = file_calls().write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace rezed
