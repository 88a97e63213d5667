// One file named on rezed-inspect's command line read as an image of the program memory: a raw
// image, an Intel HEX or S-record dump (told by its content, or as the operator says), or for a
// comparison a parameter file compiled in memory.
#pragma once

#include "image/binary_image.h"
#include "image/dump_format.h"
#include "image/image_checks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rezed {

// A text dump larger than this is no dump of 64 KiB, however it is written.
inline constexpr std::size_t kMaxTextDumpSize = 16 * 1024 * 1024;

struct InputOptions {
    std::optional<DumpFormat> format;  // --input-format; recognised by content when not given
    std::optional<std::uint8_t> fill;  // --fill: the byte for addresses a text dump leaves out
    DumpFormat otherwise = DumpFormat::binary; // what a file of no dump format is taken for
};

struct ImageInput {
    DumpFormat format = DumpFormat::binary;
    // The image, when the file gave one (its findings may still have failed).
    std::unique_ptr<BinaryImage> image;
    // The findings of reading: the file size of a raw image, or each of a text dump.
    std::vector<CheckFinding> findings;
    // Why the file gave no image at all: it could not be read, or a parameter file did not
    // compile; empty otherwise.
    std::string trouble;
};

// Reads the file at path (name as the operator typed it, for the texts) as options say.
ImageInput read_image_input(const std::string& path, const std::string& name,
                            const InputOptions& options);

} // namespace rezed
