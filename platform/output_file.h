// The EPROM image and the list file must never be left half written: a file
// that an operator burns or files away is either the whole new one or the
// old one untouched. A regular file (or a name not yet taken) is therefore
// written to a new temporary file beside it, flushed to disk and only then
// renamed over the target; anything else (a device such as /dev/null) is
// written in place.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace rezed {

// An output of the run: the name as the operator gave it (shown in the
// messages) and the path it resolves to on this system.
struct OutputTarget {
    std::string name;
    std::string path;
};

// Whether something (a file, a directory, a link) already stands at path.
bool name_is_taken(const std::string& path);

// Makes a file-size limit show as a failed write (EFBIG), which the writer
// cleans up after, instead of a signal that ends the run mid-file.
void ignore_file_size_signal();

class OutputFile {
  public:
    // Opens path for writing; nullopt when it cannot be written (the target
    // stays as it was). A file that is replaced keeps its permissions; a new
    // one gets those of a plainly created file (0666 less the umask).
    static std::optional<OutputFile> open(const std::string& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a successful commit, removes the temporary: the target stays as it was.
    ~OutputFile();

    // Writes all of bytes; false when any of them could not be written.
    bool write(std::span<const std::uint8_t> bytes);
    // Flushes to disk, closes and puts the new file in place of the target;
    // false on any failure, after which the target is as it was before.
    bool commit();

  private:
    // Writes straight into target, which is no regular file (a device, a pipe).
    static std::optional<OutputFile> open_in_place(const std::string& target);
    // Writes a new temporary beside target, with mode, for commit to rename.
    static std::optional<OutputFile> open_beside(const std::string& target, mode_t mode);
    OutputFile(int fd, std::string target_path, std::string temporary_path);
    // Closes the file and removes the temporary, if there is one.
    void discard();

    int fd_;
    std::string target_path_;
    std::string temporary_path_; // empty when the target is written in place
    bool failed_ = false;
};

} // namespace rezed
