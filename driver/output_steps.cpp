#include "driver/output_steps.h"

#include "image/binary_image.h"
#include "image/list_file.h"
#include "platform/clock.h"

#include <memory>
#include <optional>
#include <string>

namespace rezed {

namespace {

// Announces the binary output and writes the whole program memory into it.
template <typename Output>
bool write_binary_output(Console& console, const OutputTarget& target,
                         std::optional<Output>& output, const MasterImage& master,
                         const ChannelModeTable& channel_mode_table) {
    if (!output) {
        console_printf(console, "\n\aCan't open output file\n");
        return false;
    }
    console_progress(console, "\nWriting binary file \"%s\"...", target.name.c_str());
    // Assembled whole first, so that one checked write covers every byte,
    // the card programs as much as the master.
    const auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, channel_mode_table, *image);
    if (!output->write(*image) || !output->commit()) {
        console_printf(console, "\n\aFile write error\n");
        return false;
    }
    console_progress(console, " OK!");
    return true;
}

} // namespace

bool write_binary_file(Console& console, const OutputTarget& target, const MasterImage& master,
                       const ChannelModeTable& channel_mode_table) {
    std::optional<OutputFile> file = OutputFile::open(target.path);
    return write_binary_output(console, target, file, master, channel_mode_table);
}

bool write_binary_stream(Console& console, const OutputTarget& target,
                         std::optional<StreamOutput> stream, const MasterImage& master,
                         const ChannelModeTable& channel_mode_table) {
    return write_binary_output(console, target, stream, master, channel_mode_table);
}

bool write_list_file(Console& console, const OutputTarget& target, const ListSource& source,
                     std::string_view parameter_file_name) {
    console_progress(console, "\nWriting list file \"%s\"...", target.name.c_str());
    std::optional<OutputFile> file = OutputFile::open(target.path);
    if (!file) {
        console_printf(console, "\n\aCan't open list file\n");
        return false;
    }
    const std::string text = list_file_text(source, local_time_now(), parameter_file_name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!file->write(std::span(bytes, text.size())) || !file->commit()) {
        console_printf(console, "\n\aFile write error\n");
        return false;
    }
    console_progress(console, " OK!\n");
    return true;
}

} // namespace rezed
