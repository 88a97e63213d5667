#include "driver/program_check.h"

#include <optional>

#include "platform/file_image.h"
#include "driver/program_stamp.h"

namespace rezed {

namespace {

// The name the program was started with is often no usable path on Linux (a
// name found on PATH), while the kernel always knows the running file.
constexpr const char* kRunningExecutable = "/proc/self/exe";

std::FILE* open_program_file(const char* started_as) {
    std::FILE* program = std::fopen(kRunningExecutable, "rb");
    if (!program && started_as) {
        program = std::fopen(started_as, "rb");
    }
    return program;
}

} // namespace

ProgramCheck check_program_file(const char* started_as, std::FILE* messages) {
    std::FILE* program = open_program_file(started_as);
    if (!program) {
        return ProgramCheck::not_opened;
    }
    const ProgramCheck outcome = check_program_image(program, started_as, messages);
    std::fclose(program);
    return outcome;
}

ProgramCheck check_program_image(std::FILE* program, const char* started_as, std::FILE* messages) {
    // A read error ends the scan; what was read cannot be vouched for, so the
    // file counts as damaged.
    const std::optional<FileView> image = FileView::of(program);
    if (image && stamp_matches(image->bytes())) {
        return ProgramCheck::passed;
    }
    std::fprintf(messages, "\n\a%s corrupted  [04C38A71]\n", started_as ? started_as : "");
    return ProgramCheck::corrupted;
}

} // namespace rezed
