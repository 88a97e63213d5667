#include "platform/dos_text_reader.h"

#include "platform/file_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rezed {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = 0x1A;

// First byte in [from, from + count) that the line loop must look at, or from + count. Each
// search only covers what the one before left, so a plain line costs little more than one pass.
const char* find_special(const char* from, std::size_t count) {
    const char* stop = from + count;
    for (const char c : {kLineFeed, kCarriageReturn, kCtrlZ}) {
        if (const void* hit = std::memchr(from, c, static_cast<std::size_t>(stop - from))) {
            stop = static_cast<const char*>(hit);
        }
    }
    return stop;
}

} // namespace

DosTextReader::DosTextReader(int fd, std::unique_ptr<char[]> block, std::string_view text)
    : fd_(fd), block_(std::move(block)), next_(text.data()), end_(text.data() + text.size()) {}

std::optional<DosTextReader> DosTextReader::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return DosTextReader(fd, std::make_unique<char[]>(kBlockSize), {});
}

DosTextReader DosTextReader::from_text(std::string_view text) {
    return DosTextReader(-1, {}, text);
}

DosTextReader::DosTextReader(DosTextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), block_(std::move(other.block_)),
      next_(std::exchange(other.next_, nullptr)), end_(std::exchange(other.end_, nullptr)),
      at_end_(std::exchange(other.at_end_, true)), failed_(other.failed_) {}

DosTextReader& DosTextReader::operator=(DosTextReader&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        block_ = std::move(other.block_);
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        at_end_ = std::exchange(other.at_end_, true);
        failed_ = other.failed_;
    }
    return *this;
}

DosTextReader::~DosTextReader() {
    close();
}

void DosTextReader::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    block_.reset();
    next_ = end_ = nullptr;
    at_end_ = true;
}

bool DosTextReader::refill() {
    if (at_end_ || failed_ || fd_ < 0) {
        at_end_ = true;
        return false;
    }
    ssize_t count;
    do {
        count = file_calls().read(fd_, block_.get(), kBlockSize);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        failed_ = count < 0;
        at_end_ = true;
        return false;
    }
    next_ = block_.get();
    end_ = next_ + count;
    return true;
}

bool DosTextReader::read_line(LineBuffer& line) {
    std::size_t length = 0;
    while (length < kLineCapacity) {
        if (next_ == end_ && !refill()) {
            break;
        }
        const char* window_end =
            next_ + std::min(static_cast<std::size_t>(end_ - next_), kLineCapacity - length);
        const char* stop = find_special(next_, static_cast<std::size_t>(window_end - next_));
        std::memcpy(line.data() + length, next_, static_cast<std::size_t>(stop - next_));
        length += static_cast<std::size_t>(stop - next_);
        next_ = stop;
        if (stop == window_end) {
            continue;
        }
        if (*stop == kCarriageReturn) {
            ++next_;
            continue;
        }
        if (*stop == kLineFeed) {
            line[length++] = kLineFeed;
            ++next_;
        } else {
            // Ctrl-Z: nothing behind it belongs to the file.
            next_ = end_;
            at_end_ = true;
        }
        break;
    }
    if (failed_ || length == 0) {
        return false;
    }
    line[length] = '\0';
    return true;
}

} // namespace rezed
