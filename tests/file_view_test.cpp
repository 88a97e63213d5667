// A stream that cannot be mapped (a pipe) is read through the file seam up to a limit: every
// byte up to the end, however few each read hands over, and cut only when it goes on past the
// limit.
#include "platform/file_calls.h"
#include "platform/file_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unistd.h>

namespace rezed {
namespace {

// Reads of at most three bytes, as a slow writer at the other end of a pipe hands them over.
ssize_t read_three_at_most(int fd, void* buffer, std::size_t count) {
    return system_file_calls().read(fd, buffer, count < 3 ? count : 3);
}

struct StreamCase {
    std::string contents;
    std::size_t read_limit;
    std::string seen;
    bool cut;
};

TEST(FileView, AStreamIsReadToItsEndInShortReadsAndCutOnlyPastTheLimit) {
    const StreamCase cases[] = {
        {"", 8, "", false},
        {"abcde", 8, "abcde", false},
        {"abcdefgh", 8, "abcdefgh", false},    // exactly the limit: the end is seen
        {"abcdefghi", 8, "abcdefgh", true},    // one byte past it
        {"abcdefghijklmnopqrst", 8, "abcdefgh", true},
        {"abcdefghijklmnopqrst", SIZE_MAX, "abcdefghijklmnopqrst", false},
    };
    FileCalls short_reads = system_file_calls();
    short_reads.read = read_three_at_most;
    const FileCalls& before = use_file_calls(short_reads);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.contents + " limit " + std::to_string(c.read_limit));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], c.contents.data(), c.contents.size()),
                  static_cast<ssize_t>(c.contents.size()));
        close(ends[1]);
        const std::optional<FileView> view = FileView::of_descriptor(ends[0], 0, c.read_limit);
        close(ends[0]);
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(std::string(view->bytes().begin(), view->bytes().end()), c.seen);
        EXPECT_EQ(view->cut(), c.cut);
    }
    use_file_calls(before);
}

} // namespace
} // namespace rezed
