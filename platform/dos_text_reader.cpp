#include "platform/dos_text_reader.h"

#include "platform/file_calls.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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
// Behind the block: the NUL behind its last line, and what the line-feed search may look at.
constexpr std::size_t kTailSize = sizeof(std::uint64_t);

// The first c in [from, to), or to.
char* find_or_end(char* from, char* to, char c) {
    void* hit = std::memchr(from, c, static_cast<std::size_t>(to - from));
    return hit != nullptr ? static_cast<char*>(hit) : to;
}

// The first line feed in [from, to), or to; it may look at up to seven bytes behind `to`, which
// the buffer's tail holds. Eight bytes a step: parameter lines are short, and a memchr per line
// cost more than its search. A line feed byte turns into a zero byte under the XOR, and the
// lowest byte whose high bit survives the subtraction is the first zero byte.
char* find_line_feed(char* from, char* to) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (char* at = from; at < to; at += sizeof(std::uint64_t)) {
        std::uint64_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        if constexpr (std::endian::native == std::endian::big) {
            bytes = __builtin_bswap64(bytes); // the first byte in memory becomes the lowest
        }
        const std::uint64_t zeroed = bytes ^ (kOnes * static_cast<unsigned char>(kLineFeed));
        const std::uint64_t found = (zeroed - kOnes) & ~zeroed & kHighBits;
        if (found != 0) {
            return std::min(at + std::countr_zero(found) / 8, to);
        }
    }
    return to;
}

} // namespace

DosTextReader::DosTextReader(int fd, std::string_view text)
    : fd_(fd), text_(text),
      buffer_(std::make_unique<char[]>(kLineCapacity + kBlockSize + kTailSize)), next_(block()),
      end_(block()), next_cr_(block()) {}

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
    return DosTextReader(fd, {});
}

DosTextReader DosTextReader::from_text(std::string_view text) {
    return DosTextReader(-1, text);
}

DosTextReader::DosTextReader(DosTextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), text_(std::exchange(other.text_, {})),
      buffer_(std::move(other.buffer_)), next_(std::exchange(other.next_, nullptr)),
      end_(std::exchange(other.end_, nullptr)), next_cr_(std::exchange(other.next_cr_, nullptr)),
      terminator_(std::exchange(other.terminator_, nullptr)), covered_(other.covered_),
      at_end_(std::exchange(other.at_end_, true)), failed_(other.failed_) {}

DosTextReader& DosTextReader::operator=(DosTextReader&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        text_ = std::exchange(other.text_, {});
        buffer_ = std::move(other.buffer_);
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        next_cr_ = std::exchange(other.next_cr_, nullptr);
        terminator_ = std::exchange(other.terminator_, nullptr);
        covered_ = other.covered_;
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
    text_ = {};
    buffer_.reset();
    next_ = end_ = next_cr_ = terminator_ = nullptr;
    at_end_ = true;
}

long DosTextReader::read_block(char* into) {
    if (fd_ < 0) {
        const std::size_t count = std::min(text_.size(), kBlockSize);
        std::memcpy(into, text_.data(), count);
        text_.remove_prefix(count);
        return static_cast<long>(count);
    }
    ssize_t count;
    do {
        count = file_calls().read(fd_, into, kBlockSize);
    } while (count < 0 && errno == EINTR);
    return count;
}

bool DosTextReader::refill(char*& line, char*& out) {
    if (at_end_ || failed_ || !buffer_) {
        at_end_ = true;
        return false;
    }
    // At most kLineCapacity - 1 bytes, which the room in front of the block holds.
    const std::size_t pending = static_cast<std::size_t>(out - line);
    char* const start = block();
    std::memmove(start - pending, line, pending);
    line = start - pending;
    out = next_ = end_ = next_cr_ = start;
    const long count = read_block(start);
    if (count <= 0) {
        failed_ = count < 0;
        at_end_ = true;
        return false;
    }
    end_ = start + count;
    // Nothing behind a Ctrl-Z belongs to the file, so nothing behind it is read.
    if (char* ctrl_z = find_or_end(start, end_, kCtrlZ); ctrl_z != end_) {
        end_ = ctrl_z;
        at_end_ = true;
    }
    next_cr_ = find_or_end(start, end_, kCarriageReturn);
    return true;
}

const char* DosTextReader::next_line() {
    char* const line = next_;
    char* const window_end =
        line + std::min(static_cast<std::size_t>(end_ - line), kLineCapacity);
    char* line_feed = window_end;
    if (line != window_end) {
        // The NUL behind the last line may stand on this line's first byte, whose value is kept:
        // the search begins behind it, since loading eight bytes that hold a byte only just
        // stored waits until the store is done.
        const char first = terminator_ == line ? covered_ : *line;
        line_feed = first == kLineFeed ? line : find_line_feed(line + 1, window_end);
    }
    restore_covered_byte();
    // Most lines lie whole in the block, with no carriage return before their line feed.
    if (line_feed == window_end || next_cr_ < line_feed) {
        return assemble_line();
    }
    next_ = line_feed + 1;
    return terminated(line, next_);
}

void DosTextReader::restore_covered_byte() {
    if (terminator_ != nullptr) {
        *terminator_ = covered_;
        terminator_ = nullptr;
    }
}

const char* DosTextReader::assemble_line() {
    // The line is built where it lies: out runs behind next_ once a carriage return was dropped.
    char* line = next_;
    char* out = next_;
    bool line_fed = false;
    while (!line_fed && out - line < static_cast<std::ptrdiff_t>(kLineCapacity)) {
        if (next_ == end_ && !refill(line, out)) {
            break;
        }
        const std::size_t room = kLineCapacity - static_cast<std::size_t>(out - line);
        char* const window_end = next_ + std::min(static_cast<std::size_t>(end_ - next_), room);
        char* stop = find_line_feed(next_, window_end);
        const bool at_cr = next_cr_ < stop;
        if (at_cr) {
            stop = next_cr_;
        }
        if (out != next_) {
            std::memmove(out, next_, static_cast<std::size_t>(stop - next_));
        }
        out += stop - next_;
        next_ = stop;
        if (at_cr) {
            ++next_;
            next_cr_ = find_or_end(next_, end_, kCarriageReturn);
        } else if (stop != window_end) {
            *out++ = kLineFeed;
            ++next_;
            line_fed = true;
        }
    }
    if (failed_ || out == line) {
        return nullptr;
    }
    return terminated(line, out);
}

const char* DosTextReader::terminated(char* line, char* end) {
    terminator_ = end;
    covered_ = *end;
    *end = '\0';
    return line;
}

} // namespace rezed
