// The two output steps of a run, each announced, written and given its name here, so
// that every progress text and failure message of the outputs has one home.
#pragma once

#include "image/image_encoding.h"
#include "image/list_report.h"
#include "image/master_images.h"
#include "platform/console.h"
#include "platform/output_file.h"
#include "platform/stream_output.h"

#include <optional>
#include <string>
#include <string_view>

namespace rezed {

// The failure messages of the outputs, each with its bell, printed from here only.
enum class OutputFailure {
    binary_not_opened, // "\n\aCan't open output file\n"
    list_not_opened,   // "\n\aCan't open list file\n"
    write_error,       // "\n\aFile write error\n"
};

// Prints the message of failure of the output name on the console; error (an errno value, 0
// for none) gives the reason where the form names one.
void report_output_failure(Console& console, OutputFailure failure, std::string_view name,
                           int error);

// What the binary output holds: the program memory of master and the mode table, in the form the
// operator chose (header names the node in an S-record file).
struct BinaryContent {
    const MasterImage& master;
    const ChannelModeTable& channel_mode_table;
    ImageEncoding encoding;
    RecordLayout layout;
    std::string header;
};

// Prints "\nWriting binary file \"name\"..." ("Intel HEX file", "S-record file" for those) and
// writes the whole program memory into file (made before the overwrite question), flushed to
// disk; " OK!" when it is in place. On failure prints "\n\aFile write error\n" and returns
// false, the old file left as it was.
bool write_binary_file(Console& console, const std::string& name, OutputFile& file,
                       const BinaryContent& content);

// The same for an output written in place, stream: a device, a FIFO or standard output; a
// stream that could not be opened (nullopt) gives "\n\aCan't open output file\n".
bool write_binary_stream(Console& console, const std::string& name,
                         std::optional<StreamOutput> stream, const BinaryContent& content);

// Prints "\nWriting list file \"name\"..." and writes the report of source to place, flushed to
// disk, then prints " OK!\n"; on failure prints "\n\aCan't open list file\n" or
// "\n\aFile write error\n" and returns false, the old file left as it was.
bool write_list_file(Console& console, const std::string& name, const OutputPlace& place,
                     const ListSource& source, std::string_view parameter_file_name);

} // namespace rezed
