// The in-place writer of devices and named pipes: it writes only what it opened as a stream,
// and a refused byte is a failure.
#include "platform/stream_output.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

// The open directory at path, closed at the end.
class OpenDirectory {
  public:
    explicit OpenDirectory(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenDirectory() { close(fd_); }
    int get() const { return fd_; }

  private:
    int fd_;
};

TEST(StreamOutput, WritesADeviceAndTakesNoRegularFile) {
    const std::vector<std::uint8_t> image(65536, 0x5A);
    const OpenDirectory devices("/dev");
    std::optional<StreamOutput> null = StreamOutput::open(devices.get(), "null");
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->write(image));
    EXPECT_TRUE(null->commit());

    std::optional<StreamOutput> full = StreamOutput::open(devices.get(), "full");
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->write(image));
    EXPECT_FALSE(full->commit());

    // A regular file that took a device's name after it was looked at is left alone: opened
    // without truncating, refused, its bytes as they were.
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.BIN", "old binary"));
    const OpenDirectory scratch(dir.path());
    EXPECT_FALSE(StreamOutput::open(scratch.get(), "NODE.BIN"));
    EXPECT_FALSE(StreamOutput::open(scratch.get(), "MISSING"));
    EXPECT_EQ(dir.read_file("NODE.BIN"), "old binary");
}

} // namespace
} // namespace rezed
