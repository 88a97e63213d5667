#include "driver/output_steps.h"

#include "image/binary_image.h"
#include "image/list_file.h"
#include "platform/clock.h"

#include <cerrno>
#include <optional>
#include <string>

namespace rezed {

namespace {

// Gives file the target's name once written is true and the file is complete on disk; on
// failure prints "\n\aFile write error\n", and names a temporary that could not be removed.
// write_error is the errno value of a failed write (written false), for the message's reason.
bool finish_placed(Console& console, const std::string& name, OutputFile& file, bool written,
                   int write_error) {
    errno = 0;
    // A failed write still goes through complete(), which removes the new file at once.
    if (file.complete() && written && file.place(Placing::replace)) {
        return true;
    }
    report_output_failure(console, OutputFailure::write_error, name, written ? errno : write_error);
    if (file.stranded_temporary()) {
        const std::string& temporary = *file.stranded_temporary();
        console_failure(console, "Temporary file \"" + temporary + "\" could not be removed\n",
                        "the temporary file '" + temporary + "' could not be removed", temporary);
    }
    return false;
}

// Ends a device, a FIFO or standard output after written; on failure prints
// "\n\aFile write error\n".
bool finish_streamed(Console& console, const std::string& name, StreamOutput& stream, bool written,
                     int write_error) {
    errno = 0;
    if (stream.commit() && written) {
        return true;
    }
    report_output_failure(console, OutputFailure::write_error, name, written ? errno : write_error);
    return false;
}

// Announces the binary output and writes the whole program memory into it.
template <typename Output, typename Finish>
bool write_binary_output(Console& console, const std::string& name, Output& output, Finish finish,
                         const BinaryContent& content) {
    console_progress(console, "\nWriting %s file \"%s\"...", encoding_row(content.encoding).title,
                     name.c_str());
    // Every piece goes through the output's checked write, the card programs as much as the
    // master; the first failed write ends the writing.
    const bool written = put_encoded_image(
        content.master, content.channel_mode_table, content.encoding, content.layout,
        content.header,
        [&output](std::span<const std::uint8_t> piece) { return output.write(piece); });
    if (!finish(console, name, output, written, written ? 0 : errno)) {
        return false;
    }
    console_progress(console, " OK!");
    return true;
}

} // namespace

void report_output_failure(Console& console, OutputFailure failure, std::string_view name,
                           int error) {
    switch (failure) {
    case OutputFailure::binary_not_opened:
        console_failure(console, "\n\aCan't open output file\n",
                        file_failure_text("create", name, error), name);
        break;
    case OutputFailure::list_not_opened:
        console_failure(console, "\n\aCan't open list file\n",
                        file_failure_text("create", name, error), name);
        break;
    case OutputFailure::write_error:
        console_failure(console, "\n\aFile write error\n", file_failure_text("write", name, error),
                        name);
        break;
    }
}

bool write_binary_file(Console& console, const std::string& name, OutputFile& file,
                       const BinaryContent& content) {
    return write_binary_output(console, name, file, finish_placed, content);
}

bool write_binary_stream(Console& console, const std::string& name,
                         std::optional<StreamOutput> stream, const BinaryContent& content) {
    if (!stream) {
        report_output_failure(console, OutputFailure::binary_not_opened, name, errno);
        return false;
    }
    return write_binary_output(console, name, *stream, finish_streamed, content);
}

bool write_list_file(Console& console, const std::string& name, const OutputPlace& place,
                     const ListSource& source, std::string_view parameter_file_name) {
    console_progress(console, "\nWriting list file \"%s\"...", name.c_str());
    std::optional<OutputFile> file = OutputFile::open(place);
    if (!file) {
        report_output_failure(console, OutputFailure::list_not_opened, name, errno);
        return false;
    }
    const std::string text = list_file_text(source, local_time_now(), parameter_file_name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const bool written = file->write(std::span(bytes, text.size()));
    if (!finish_placed(console, name, *file, written, written ? 0 : errno)) {
        return false;
    }
    console_progress(console, " OK!\n");
    return true;
}

} // namespace rezed
