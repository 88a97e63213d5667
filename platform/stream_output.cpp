#include "platform/stream_output.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed {

namespace {

bool is_stream(const struct stat& status) {
    return S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
}

} // namespace

TargetKind target_kind(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? TargetKind::absent : TargetKind::unwritable;
    }
    if (S_ISREG(status.st_mode)) {
        return TargetKind::regular;
    }
    return is_stream(status) ? TargetKind::stream : TargetKind::unwritable;
}

std::optional<StreamOutput> StreamOutput::open(const std::string& path) {
    // O_TRUNC is left out: a FIFO or a device has no content to cut, and a
    // regular file swapped in meanwhile must not lose its bytes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    StreamOutput output(fd, true);
    struct stat status;
    if (fstat(fd, &status) != 0 || !is_stream(status)) {
        return std::nullopt;
    }
    return output;
}

StreamOutput StreamOutput::standard_output() {
    return StreamOutput(STDOUT_FILENO, false);
}

StreamOutput::StreamOutput(int fd, bool owned) : fd_(fd), owned_(owned) {}

StreamOutput::StreamOutput(StreamOutput&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), failed_(other.failed_) {
    other.owned_ = false;
}

StreamOutput::~StreamOutput() {
    if (owned_) {
        close(fd_);
    }
}

bool StreamOutput::write(std::span<const std::uint8_t> bytes) {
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

bool StreamOutput::commit() {
    if (owned_) {
        owned_ = false;
        if (close(fd_) != 0) {
            failed_ = true;
        }
    }
    return !failed_;
}

} // namespace rezed
