#include "platform/stream_output.h"

#include "platform/file_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed {

std::optional<StreamOutput> StreamOutput::open(int directory, const std::string& name) {
    // No O_TRUNC: a FIFO or a device has no content to cut, and a regular file swapped in
    // meanwhile must not lose its bytes before it is refused.
    const int fd = file_calls().open(directory, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    StreamOutput output(fd, true);
    struct stat status;
    if (fstat(fd, &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
        return std::nullopt;
    }
    return output;
}

StreamOutput StreamOutput::inherited(int fd) {
    return StreamOutput(fd, false);
}

StreamOutput::StreamOutput(int fd, bool owned) : fd_(fd), owned_(owned) {}

StreamOutput::StreamOutput(StreamOutput&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), failed_(other.failed_) {
    other.owned_ = false;
}

StreamOutput::~StreamOutput() {
    if (owned_) {
        file_calls().close(fd_);
    }
}

bool StreamOutput::write(std::span<const std::uint8_t> bytes) {
    failed_ = failed_ || !write_all(fd_, bytes);
    return !failed_;
}

bool StreamOutput::commit() {
    if (owned_) {
        owned_ = false;
        if (file_calls().close(fd_) != 0) {
            failed_ = true;
        }
    }
    return !failed_;
}

} // namespace rezed
