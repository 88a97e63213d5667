// How rezed-lsp reaches the files of a workspace: reading only, never writing. The protocol
// tests and the fuzz target give it none, so that nothing they feed reaches the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rezed::lsp {

// What tells a file that changed from one that did not.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

class FileSource {
  public:
    virtual ~FileSource() = default;
    // The names of the regular files in directory, in no order; empty when it cannot be read.
    virtual std::vector<std::string> regular_files(const std::string& directory) = 0;
    // The stamp of the regular file at path, or nullopt when it is none.
    virtual std::optional<FileStamp> stamp(const std::string& path) = 0;
    // The bytes of the file at path, or nullopt when it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> read(const std::string& path) = 0;
};

// The files on disk.
class DiskFiles : public FileSource {
  public:
    // A file larger than this is no parameter file an operator edits, and is left out.
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

    std::vector<std::string> regular_files(const std::string& directory) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> read(const std::string& path) override;
};

} // namespace rezed::lsp
