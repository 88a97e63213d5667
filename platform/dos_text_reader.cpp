#include "platform/dos_text_reader.h"

#include "platform/dos_text_reader_line_feeds.h"
#include "platform/file_calls.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rezed {

namespace {

// The UTF-8 byte-order mark.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = 0x1A;
// Behind the block: the NUL behind a line that ends with the block.
constexpr std::size_t kTailSize = 1;
// The chunks searched for line feeds tile the block, so that none reads past it.
static_assert(DosTextReader::kBlockSize % kLineFeedChunkSize == 0);
// The search starts at the chunk in front of the block, which lies in the room there.
static_assert(DosTextReader::kLineCapacity >= kLineFeedChunkSize);

// The first c in [from, to), or to.
char* find_or_end(char* from, char* to, char c) {
    void* hit = std::memchr(from, c, static_cast<std::size_t>(to - from));
    return hit != nullptr ? static_cast<char*>(hit) : to;
}

// Drops every carriage return from [from, to) and gives the new end. In a DOS file one stands
// in front of each line feed: the text between two of them moves down in one go.
char* drop_carriage_returns(char* from, char* to) {
    char* out = find_or_end(from, to, kCarriageReturn);
    char* in = out;
    while (in != to) {
        char* const kept = in + 1;
        in = find_or_end(kept, to, kCarriageReturn);
        std::memmove(out, kept, static_cast<std::size_t>(in - kept));
        out += in - kept;
    }
    return out;
}

} // namespace

DosTextReader::DosTextReader(int fd, std::string_view text, const struct stat& status)
    : fd_(fd), text_(text),
      buffer_(std::make_unique_for_overwrite<char[]>(kLineCapacity + kBlockSize + kTailSize)),
      next_(block()), end_(block()), chunk_(block() - kLineFeedChunkSize), status_(status) {}

std::optional<DosTextReader> DosTextReader::open(const std::string& path) {
    const int fd = file_calls().open(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info;
    const bool status_read = fstat(fd, &info) == 0;
    if (!status_read || S_ISDIR(info.st_mode)) {
        const int error = status_read ? EISDIR : errno;
        file_calls().close(fd);
        errno = error; // for the message that names the reason
        return std::nullopt;
    }
    return DosTextReader(fd, {}, info);
}

DosTextReader DosTextReader::from_text(std::string_view text) {
    return DosTextReader(-1, text, {});
}

DosTextReader::DosTextReader(DosTextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), text_(std::exchange(other.text_, {})),
      buffer_(std::move(other.buffer_)), next_(std::exchange(other.next_, nullptr)),
      end_(std::exchange(other.end_, nullptr)), chunk_(std::exchange(other.chunk_, nullptr)),
      line_feeds_(std::exchange(other.line_feeds_, 0)),
      terminator_(std::exchange(other.terminator_, nullptr)), covered_(other.covered_),
      at_end_(std::exchange(other.at_end_, true)), failed_(other.failed_),
      first_block_(other.first_block_), status_(other.status_) {}

DosTextReader& DosTextReader::operator=(DosTextReader&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        text_ = std::exchange(other.text_, {});
        buffer_ = std::move(other.buffer_);
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        chunk_ = std::exchange(other.chunk_, nullptr);
        line_feeds_ = std::exchange(other.line_feeds_, 0);
        terminator_ = std::exchange(other.terminator_, nullptr);
        covered_ = other.covered_;
        at_end_ = std::exchange(other.at_end_, true);
        failed_ = other.failed_;
        first_block_ = other.first_block_;
        status_ = other.status_;
    }
    return *this;
}

DosTextReader::~DosTextReader() {
    close();
}

void DosTextReader::close() {
    if (fd_ >= 0) {
        // Only read: a close that fails loses nothing.
        file_calls().close(fd_);
        fd_ = -1;
    }
    text_ = {};
    buffer_.reset();
    next_ = end_ = chunk_ = terminator_ = nullptr;
    line_feeds_ = 0;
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

bool DosTextReader::refill(char*& line) {
    if (at_end_ || failed_ || !buffer_) {
        at_end_ = true;
        return false;
    }
    // At most kLineCapacity - 1 bytes, which the room in front of the block holds.
    const std::size_t pending = static_cast<std::size_t>(next_ - line);
    char* const start = block();
    std::memmove(start - pending, line, pending);
    line = start - pending;
    next_ = end_ = start;
    // Every line feed of the old block has been passed: the search starts afresh.
    chunk_ = start - kLineFeedChunkSize;
    const long count = read_block(start);
    if (count <= 0) {
        failed_ = count < 0;
        at_end_ = true;
        return false;
    }
    end_ = start + count;
    // Windows editors put a byte-order mark in front of the first line; it is no part of it.
    if (std::exchange(first_block_, false) && count >= 3 &&
        std::memcmp(start, kByteOrderMark, 3) == 0) {
        next_ = line = start + 3;
    }
    // The buffer is not cleared when it is made (a small file would pay for the whole block):
    // the last chunk searched may reach behind what was read, so those bytes get a value.
    const std::size_t into_chunk = static_cast<std::size_t>(count) % kLineFeedChunkSize;
    if (into_chunk != 0) {
        std::memset(end_, 0, kLineFeedChunkSize - into_chunk);
    }
    // Nothing behind a Ctrl-Z belongs to the file, so nothing behind it is read.
    if (char* ctrl_z = find_or_end(start, end_, kCtrlZ); ctrl_z != end_) {
        end_ = ctrl_z;
        at_end_ = true;
    }
    // Carriage returns are dropped wherever they stand, also inside a line and in front of a
    // line feed in the next block; once they are out, a line ends only at a line feed or at the
    // capacity, and the block may even have become empty.
    end_ = drop_carriage_returns(start, end_);
    return true;
}

char* DosTextReader::next_line_feed() {
    // Each chunk is searched once, when the search first reaches it; a parameter line is
    // shorter than a chunk, so one search serves several lines.
    while (line_feeds_ == 0) {
        if (end_ - chunk_ <= static_cast<std::ptrdiff_t>(kLineFeedChunkSize)) {
            return end_;
        }
        chunk_ += kLineFeedChunkSize;
        line_feeds_ = line_feeds(chunk_);
        if (const std::ptrdiff_t in_block = end_ - chunk_;
            in_block < static_cast<std::ptrdiff_t>(kLineFeedChunkSize)) {
            // The last chunk: behind end_ lie a Ctrl-Z and what follows it, or bytes of an
            // earlier block.
            line_feeds_ &= (std::uint64_t{1} << in_block) - 1;
        }
    }
    return chunk_ + std::countr_zero(line_feeds_);
}

const char* DosTextReader::next_line() {
    // Before the search, which may look at the chunk that the NUL stands in.
    restore_covered_byte();
    char* const line = next_;
    char* const line_feed = next_line_feed();
    // Most lines lie whole in the block.
    if (line_feed != end_ && line_feed - line < static_cast<std::ptrdiff_t>(kLineCapacity)) {
        pass_line_feed();
        next_ = line_feed + 1;
        return terminated(line, next_);
    }
    return assemble_line();
}

void DosTextReader::restore_covered_byte() {
    if (terminator_ != nullptr) {
        *terminator_ = covered_;
    }
}

const char* DosTextReader::assemble_line() {
    // next_line has put the covered byte back: no NUL stands in the buffer until the next one.
    terminator_ = nullptr;
    char* line = next_;
    while (next_ - line < static_cast<std::ptrdiff_t>(kLineCapacity)) {
        if (next_ == end_ && !refill(line)) {
            break;
        }
        const std::size_t room = kLineCapacity - static_cast<std::size_t>(next_ - line);
        char* const window_end = next_ + std::min(static_cast<std::size_t>(end_ - next_), room);
        char* const line_feed = next_line_feed();
        // A line feed at window_end or behind it belongs to a later piece or a later block.
        if (line_feed >= window_end) {
            next_ = window_end;
            continue;
        }
        pass_line_feed();
        next_ = line_feed + 1;
        break;
    }
    if (failed_ || next_ == line) {
        return nullptr;
    }
    return terminated(line, next_);
}

const char* DosTextReader::terminated(char* line, char* end) {
    terminator_ = end;
    covered_ = *end;
    *end = '\0';
    return line;
}

} // namespace rezed
