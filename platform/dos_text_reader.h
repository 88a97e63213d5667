#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace rezed {

// The parameter file read as DOS text, one line at a time: every carriage return is dropped
// wherever it stands, a Ctrl-Z ends the file as if it were its physical end, and a NUL byte is
// stored like any other (the line then seems to end there, as it always did). Lines are handed
// out where they lie in the block that was read, never copied.
class DosTextReader {
  public:
    static constexpr std::size_t kLineCapacity = 297;
    // Bytes taken from the file with one read(2).
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Reader over the file at `path` (already resolved); nullopt when it cannot be opened or is a
    // directory.
    static std::optional<DosTextReader> open(const std::string& path);
    // Reader over `text` in memory, taken block by block as from a file; keeps a view, so `text`
    // must outlive the reader.
    static DosTextReader from_text(std::string_view text);

    DosTextReader(DosTextReader&& other) noexcept;
    DosTextReader& operator=(DosTextReader&& other) noexcept;
    DosTextReader(const DosTextReader&) = delete;
    DosTextReader& operator=(const DosTextReader&) = delete;
    ~DosTextReader();

    // The next line: up to kLineCapacity characters, stopping after a line feed (kept),
    // NUL-terminated, valid until the next call; nullptr at the end of the file before any
    // character or when a read fails (a partly read line is then dropped).
    const char* next_line();
    // What fstat(2) said of the file when it was opened (all zero for a text in memory).
    const struct stat& file_status() const { return status_; }
    // Behind the last byte of the line last handed out (where its NUL stands): its length counts
    // every byte the file held for it, also those behind a NUL byte in it.
    const char* line_end() const { return terminator_; }
    // Releases the file; reading then finds the end. Safe to call more than once.
    void close();

  private:
    DosTextReader(int fd, std::string_view text, const struct stat& status);
    char* block() const { return buffer_.get() + kLineCapacity; }
    // Moves the unfinished line [line, next_) in front of the block and reads the next block
    // behind it; false at the end of the file or on a read error.
    bool refill(char*& line);
    // The general case of next_line: a line that crosses the end of the block or fills the
    // capacity.
    const char* assemble_line();
    // The first line feed from next_ on, or end_ when the rest of the block holds none.
    char* next_line_feed();
    // Steps over the line feed that next_line_feed gave, so that it gives the one after it.
    void pass_line_feed() { line_feeds_ &= line_feeds_ - 1; }
    // Puts back the byte that the NUL behind the last line covers.
    void restore_covered_byte();
    // Puts the NUL at end, keeping the byte it covers for the next call; gives line.
    const char* terminated(char* line, char* end);
    // The one place where bytes come in: one read(2) per block, or the next block of the text.
    long read_block(char* into);

    int fd_ = -1;
    std::string_view text_; // what is left of a text in memory
    // Room for an unfinished line in front of the block, the block, and the NUL behind it.
    std::unique_ptr<char[]> buffer_;
    char* next_ = nullptr;         // the first byte not yet given out
    char* end_ = nullptr;          // behind the block's last byte kept (a Ctrl-Z ends it early)
    char* chunk_ = nullptr;        // the last chunk of the block searched for line feeds
    std::uint64_t line_feeds_ = 0; // a bit for each line feed in that chunk not yet passed
    char* terminator_ = nullptr;   // where the NUL behind the last line stands
    char covered_ = 0;             // the byte that the NUL covers
    bool at_end_ = false;
    bool failed_ = false;
    bool first_block_ = true; // a UTF-8 byte-order mark may stand at its start
    struct stat status_ {};
};

} // namespace rezed
