#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rezed {

// The parameter file read as DOS text, one line at a time: every carriage return is dropped
// wherever it stands, a Ctrl-Z ends the file as if it were its physical end, and a NUL byte is
// stored like any other (the line then seems to end there, as it always did).
class DosTextReader {
  public:
    static constexpr std::size_t kLineCapacity = 297;
    using LineBuffer = std::array<char, kLineCapacity + 1>;
    // Bytes taken from the file with one read(2).
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Reader over the file at `path` (already resolved); nullopt when it cannot be opened or is a
    // directory.
    static std::optional<DosTextReader> open(const std::string& path);
    // Reader over `text` in memory; keeps a view, so `text` must outlive the reader.
    static DosTextReader from_text(std::string_view text);

    DosTextReader(DosTextReader&& other) noexcept;
    DosTextReader& operator=(DosTextReader&& other) noexcept;
    DosTextReader(const DosTextReader&) = delete;
    DosTextReader& operator=(const DosTextReader&) = delete;
    ~DosTextReader();

    // Reads up to kLineCapacity characters into `line`, stopping after a line feed (kept), and
    // NUL-terminates them; false at end of file before any character or when a read fails.
    bool read_line(LineBuffer& line);
    // Whether a read error, not the end of the file, ended reading.
    bool read_failed() const { return failed_; }
    // Releases the file; reading then finds the end. Safe to call more than once.
    void close();

  private:
    DosTextReader(int fd, std::unique_ptr<char[]> block, std::string_view text);
    // Makes bytes available at next_; false at the end of the file or on a read error.
    bool refill();

    int fd_ = -1;
    std::unique_ptr<char[]> block_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    bool at_end_ = false;
    bool failed_ = false;
};

} // namespace rezed
