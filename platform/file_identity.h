// Which file a name leads to, whatever the name: the same file given twice, under two spellings
// or through a link, has one identity.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace rezed {

// A file's device and inode.
using FileId = std::pair<dev_t, ino_t>;

// The identity of the file that path leads to (links followed), or nullopt when there is none.
std::optional<FileId> file_id(const std::string& path);

} // namespace rezed
