/*
 * A name is resolved by stat, not lstat, so a dangling link gives nullopt too.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace rezed {

std::optional<FileId> file_id(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileId{status.st_dev, status.st_ino};
}

} // namespace rezed
