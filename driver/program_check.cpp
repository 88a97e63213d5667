#include "driver/program_check.h"

#include "driver/program_stamp.h"
#include "platform/file_calls.h"
#include "platform/file_image.h"

#include <fcntl.h>
#include <optional>

namespace rezed {

namespace {

// The name the program was started with is often no usable path on Linux (a
// name found on PATH), while the kernel always knows the running file.
constexpr const char* kRunningExecutable = "/proc/self/exe";

int open_program_file(const char* started_as) {
    const auto open_for_reading = [](const char* path) {
        return file_calls().open(AT_FDCWD, path, O_RDONLY | O_CLOEXEC, 0);
    };
    int fd = open_for_reading(kRunningExecutable);
    if (fd < 0 && started_as) {
        fd = open_for_reading(started_as);
    }
    return fd;
}

// A read error ends the scan; what was read cannot be vouched for, so the file counts as damaged.
ProgramCheck check_view(const std::optional<FileView>& image, const char* started_as,
                        std::FILE* messages) {
    if (image && stamp_matches(image->bytes())) {
        return ProgramCheck::passed;
    }
    // The commonest damage is a strip or an objcopy after the install, which an operator can mend.
    std::fprintf(messages,
                 "\n\a%s corrupted  [04C38A71]\n"
                 "The file is not as built (strip and objcopy change it too): reinstall it,\n"
                 "or stamp a file changed on purpose with stamp_program of a REZED build.\n",
                 started_as ? started_as : "");
    return ProgramCheck::corrupted;
}

} // namespace

ProgramCheck check_program_file(const char* started_as, std::FILE* messages) {
    const int fd = open_program_file(started_as);
    if (fd < 0) {
        return ProgramCheck::not_opened;
    }
    const ProgramCheck outcome = check_view(FileView::of_descriptor(fd, 0), started_as, messages);
    // Only read: a failed close loses nothing.
    file_calls().close(fd);
    return outcome;
}

ProgramCheck check_program_image(std::FILE* program, const char* started_as, std::FILE* messages) {
    return check_view(FileView::of(program), started_as, messages);
}

} // namespace rezed
