#include "platform/file_image.h"

#include "platform/file_calls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rezed {

namespace {

constexpr std::size_t kReadBlockSize = 64 * 1024;

struct RegularFileSpan {
    std::size_t size;     // of the whole file
    std::size_t position; // where the stream stands
};

// Size and position of a regular file whose stream stands inside it; nothing otherwise.
std::optional<RegularFileSpan> regular_file_span(std::FILE* file) {
    struct stat info;
    const long position = std::ftell(file);
    if (position < 0 || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < position) {
        return std::nullopt;
    }
    return RegularFileSpan{static_cast<std::size_t>(info.st_size),
                           static_cast<std::size_t>(position)};
}

} // namespace

std::optional<std::vector<std::uint8_t>> read_file_image(std::FILE* file) {
    // One buffer of the file's size, filled by one read, costs far less than a buffer grown (and
    // so copied and faulted in again) block by block. The one byte more lets that read find the
    // end; a file that grows meanwhile, or whose size is unknown, goes on block by block.
    const std::optional<RegularFileSpan> known = regular_file_span(file);
    std::vector<std::uint8_t> image((known ? known->size - known->position : 0) + 1);
    std::size_t filled = 0;
    while (true) {
        filled += std::fread(image.data() + filled, 1, image.size() - filled, file);
        if (filled < image.size()) {
            break;
        }
        image.resize(image.size() + kReadBlockSize);
    }
    image.resize(filled);
    if (std::ferror(file)) {
        return std::nullopt;
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> image = read_file_image(file);
    std::fclose(file);
    return image;
}

bool write_whole_file(const char* path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::optional<FileView> FileView::of(std::FILE* file) {
    // A pipe has no position: it is read from where it stands.
    const long position = std::ftell(file);
    return of_descriptor(fileno(file), position < 0 ? 0 : static_cast<std::size_t>(position));
}

std::optional<FileView> FileView::of_descriptor(int fd, std::size_t offset,
                                                std::size_t read_limit) {
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const auto size = regular ? static_cast<std::size_t>(info.st_size) : 0;
    if (regular && size > 0 && offset <= size) {
        void* mapping = file_calls().map(fd, size);
        if (mapping != MAP_FAILED) {
            return FileView(mapping, size, offset);
        }
    }
    // Where it cannot be mapped (an empty file, a pipe) it is read in large blocks.
    if (regular && lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        return std::nullopt;
    }
    // One byte more than the limit tells a longer file from one that ends there.
    const std::size_t most = read_limit == SIZE_MAX ? SIZE_MAX : read_limit + 1;
    std::vector<std::uint8_t> read(
        std::min((size > offset ? size - offset : 0) + kReadBlockSize, most));
    std::size_t filled = 0;
    while (filled < most) {
        const ssize_t count = file_calls().read(fd, read.data() + filled, read.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
        if (filled == read.size() && filled < most) {
            read.resize(std::min(read.size() + kReadBlockSize, most));
        }
    }
    const bool cut = filled > read_limit;
    read.resize(cut ? read_limit : filled);
    return FileView(std::move(read), cut);
}

std::optional<FileView> FileView::of_path(const char* path, std::size_t read_limit) {
    const int fd = file_calls().open(AT_FDCWD, path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<FileView> view = of_descriptor(fd, 0, read_limit);
    // Only read: a failed close loses nothing, and the read's own error is what counts.
    const int read_error = errno;
    file_calls().close(fd);
    errno = read_error;
    return view;
}

FileView::FileView(void* mapping, std::size_t mapping_size, std::size_t offset)
    : mapping_(mapping), mapping_size_(mapping_size),
      bytes_(static_cast<const std::uint8_t*>(mapping) + offset, mapping_size - offset) {}

FileView::FileView(std::vector<std::uint8_t> read, bool cut)
    : read_(std::move(read)), bytes_(read_), cut_(cut) {}

FileView::FileView(FileView&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)), read_(std::move(other.read_)),
      bytes_(mapping_ != nullptr ? other.bytes_ : std::span<const std::uint8_t>(read_)),
      cut_(other.cut_) {
    other.bytes_ = {};
}

FileView::~FileView() {
    if (mapping_ != nullptr) {
        munmap(mapping_, mapping_size_);
    }
}

} // namespace rezed
