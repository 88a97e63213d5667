#include "driver/output_steps.h"

#include "image/binary_image.h"
#include "image/list_file.h"
#include "platform/clock.h"

#include <memory>
#include <optional>
#include <string>

namespace rezed {

namespace {

// Writes bytes as the whole of file and gives it the target's name; on failure prints
// "\n\aFile write error\n", and names a temporary that could not be removed.
bool write_placed(Console& console, OutputFile& file, std::span<const std::uint8_t> bytes) {
    // A failed write still goes through complete(), which removes the new file at once.
    const bool written = file.write(bytes);
    if (file.complete() && written && file.place(Placing::replace)) {
        return true;
    }
    console_printf(console, "\n\aFile write error\n");
    if (file.stranded_temporary()) {
        console_printf(console, "Temporary file \"%s\" could not be removed\n",
                       file.stranded_temporary()->c_str());
    }
    return false;
}

// Writes bytes into a device, a FIFO or standard output; on failure prints
// "\n\aFile write error\n".
bool write_streamed(Console& console, StreamOutput& stream, std::span<const std::uint8_t> bytes) {
    const bool written = stream.write(bytes);
    if (stream.commit() && written) {
        return true;
    }
    console_printf(console, "\n\aFile write error\n");
    return false;
}

// Announces the binary output and writes the whole program memory into it.
template <typename Output, typename Write>
bool write_binary_output(Console& console, const std::string& name, std::optional<Output>& output,
                         Write write, const MasterImage& master,
                         const ChannelModeTable& channel_mode_table) {
    if (!output) {
        console_printf(console, "\n\aCan't open output file\n");
        return false;
    }
    console_progress(console, "\nWriting binary file \"%s\"...", name.c_str());
    // Assembled whole first, so that one checked write covers every byte,
    // the card programs as much as the master. The assembly writes every byte: nothing is
    // cleared before.
    const auto image = std::make_unique_for_overwrite<BinaryImage>();
    assemble_binary_image(master, channel_mode_table, *image);
    if (!write(console, *output, *image)) {
        return false;
    }
    console_progress(console, " OK!");
    return true;
}

} // namespace

bool write_binary_file(Console& console, const std::string& name, const OutputPlace& place,
                       const MasterImage& master, const ChannelModeTable& channel_mode_table) {
    std::optional<OutputFile> file = OutputFile::open(place);
    return write_binary_output(console, name, file, write_placed, master, channel_mode_table);
}

bool write_binary_stream(Console& console, const std::string& name,
                         std::optional<StreamOutput> stream, const MasterImage& master,
                         const ChannelModeTable& channel_mode_table) {
    return write_binary_output(console, name, stream, write_streamed, master, channel_mode_table);
}

bool write_list_file(Console& console, const std::string& name, const OutputPlace& place,
                     const ListSource& source, std::string_view parameter_file_name) {
    console_progress(console, "\nWriting list file \"%s\"...", name.c_str());
    std::optional<OutputFile> file = OutputFile::open(place);
    if (!file) {
        console_printf(console, "\n\aCan't open list file\n");
        return false;
    }
    const std::string text = list_file_text(source, local_time_now(), parameter_file_name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!write_placed(console, *file, std::span(bytes, text.size()))) {
        return false;
    }
    console_progress(console, " OK!\n");
    return true;
}

} // namespace rezed
