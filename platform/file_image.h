// Whole files in memory: the one reader of every program's input files (an image, a parameter
// file of a network, the program's own file), and the build-time tools' reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace rezed {

// Reads from the current position to the end in large blocks; nothing on a read error.
std::optional<std::vector<std::uint8_t>> read_file_image(std::FILE* file);
// The whole file at path; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> read_whole_file(const char* path);
// Writes bytes as the whole file at path, in place (an existing file keeps its mode); false
// when any byte or the close fails. For the build's own files: the run's outputs go through
// the safe output writer instead.
bool write_whole_file(const char* path, std::span<const std::uint8_t> bytes);

// The bytes of an open file from its current position to the end, for reading only. The
// program's own file is checked at every start, and mapping it is far cheaper than copying it
// into fresh memory; where it cannot be mapped (an empty file, a pipe) it is read instead.
class FileView {
  public:
    // The view of file from where it stands; nothing on a read error.
    static std::optional<FileView> of(std::FILE* file);
    // The view of the open descriptor fd from offset on, mapped or read through the file seam;
    // nothing on a read error. A file that cannot be mapped is read up to read_limit bytes, so
    // that an endless stream (a device, a pipe) ends the read.
    static std::optional<FileView> of_descriptor(int fd, std::size_t offset,
                                                 std::size_t read_limit = SIZE_MAX);
    // The file at path, opened, read and closed through the file seam, with of_descriptor's
    // read_limit; nothing, with errno set, when it cannot be opened or read.
    static std::optional<FileView> of_path(const char* path, std::size_t read_limit = SIZE_MAX);

    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&&) = delete;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView();

    // The bytes from the position the file stood at to its end (or to the read limit).
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // Whether bytes() stopped at the read limit before the file's end was seen.
    bool cut() const { return cut_; }

  private:
    FileView(void* mapping, std::size_t mapping_size, std::size_t offset);
    FileView(std::vector<std::uint8_t> read, bool cut);

    void* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    std::vector<std::uint8_t> read_;
    std::span<const std::uint8_t> bytes_;
    bool cut_ = false;
};

} // namespace rezed
