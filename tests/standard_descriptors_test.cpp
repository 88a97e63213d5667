// A program started with standard descriptors closed gets /dev/null in their place, so that no
// file it opens later takes the console's number and receives its messages.
#include "platform/standard_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

bool is_dev_null(int fd, int access) {
    struct stat held {};
    struct stat null {};
    const int flags = fcntl(fd, F_GETFL);
    return fstat(fd, &held) == 0 && stat("/dev/null", &null) == 0 && held.st_rdev == null.st_rdev &&
           S_ISCHR(held.st_mode) && flags >= 0 && (flags & O_ACCMODE) == access;
}

TEST(StandardDescriptors, EachClosedOneIsFilledFromDevNull) {
    const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closed_sets) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const int fd : closed) {
                close(fd);
            }
            if (!open_closed_standard_descriptors()) {
                _exit(3);
            }
            for (const int fd : closed) {
                if (!is_dev_null(fd, fd == 0 ? O_RDONLY : O_WRONLY)) {
                    _exit(10 + fd);
                }
            }
            // The next file opened lies above the standard three.
            const int next = open("/dev/null", O_RDONLY);
            _exit(next > 2 ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "closed " << closed.size() << " starting at " << closed.front() << ": " << status;
    }
}

} // namespace
} // namespace rezed
