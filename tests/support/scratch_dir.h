#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rezed {

// A fresh directory under $TMPDIR (or /tmp) for one test, removed with all it holds at the end.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Absolute path of the directory; empty if it could not be made.
    const std::string& path() const { return path_; }
    // Absolute path of `name` inside the directory.
    std::string file(const std::string& name) const { return path_ + '/' + name; }
    // Writes `bytes` as the whole of file `name` (its directory must exist); false on failure.
    bool write_file(const std::string& name, const std::string& bytes) const;
    // Makes directory `name`; false on failure.
    bool make_dir(const std::string& name) const;
    // The whole content of file `name`, or nullopt if it cannot be read.
    std::optional<std::string> read_file(const std::string& name) const;
    // Names of the entries directly inside the directory, sorted.
    std::vector<std::string> list() const;

  private:
    std::string path_;
};

} // namespace rezed
