#include "inspect/image_input.h"

#include "image/dump_reader.h"
#include "inspect/memory_compile.h"
#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/file_image.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

namespace rezed {

namespace {

// The size of the file read into view: exact unless a stream went on past what was read.
std::optional<std::uintmax_t> file_size(const FileView& view) {
    return view.cut() ? std::nullopt : std::optional<std::uintmax_t>(view.bytes().size());
}

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void read_raw(ImageInput& input, std::span<const std::uint8_t> bytes,
              std::optional<std::uintmax_t> size) {
    input.findings.push_back(check_file_size(size));
    if (bytes.size() == kBinaryImageSize) {
        input.image = std::make_unique<BinaryImage>();
        std::copy(bytes.begin(), bytes.end(), input.image->begin());
    }
}

void read_text(ImageInput& input, std::span<const std::uint8_t> bytes,
               std::optional<std::uintmax_t> size, std::optional<std::uint8_t> fill) {
    if (!size || *size > kMaxTextDumpSize) {
        CheckFinding too_large = check_file_size(size);
        too_large.expected = "at most 16 MiB for a text dump";
        input.findings.push_back(std::move(too_large));
        return;
    }
    input.image = std::make_unique<BinaryImage>();
    input.image->fill(kErasedByte);
    input.findings = read_text_dump(as_text(bytes), input.format, fill, *input.image);
}

// A parameter file gives the image rezed would write from it; its default node call comes from
// its name's last component, as rezed takes it.
void read_parameter_file(ImageInput& input, std::span<const std::uint8_t> bytes,
                         const std::string& name) {
    std::unique_ptr<MemoryCompile> run =
        compile_in_memory(as_text(bytes), upper_cased_ascii(last_path_component(name)));
    if (const std::string error = first_compile_error(*run); !error.empty()) {
        input.trouble = name + " does not compile: " + error;
        return;
    }
    input.image = std::make_unique<BinaryImage>();
    compiled_image(*run, *input.image);
}

} // namespace

ImageInput read_image_input(const std::string& path, const std::string& name,
                            const InputOptions& options) {
    ImageInput input;
    // A stream is read one byte past the largest text dump, enough to tell a longer one.
    const std::optional<FileView> file = FileView::of_path(path.c_str(), kMaxTextDumpSize);
    if (!file) {
        input.trouble = "cannot read " + name + ": " + std::strerror(errno);
        return input;
    }
    const std::span<const std::uint8_t> bytes = file->bytes();
    const std::optional<std::uintmax_t> size = file_size(*file);
    input.format = options.format
                       ? *options.format
                       : recognise_dump(bytes, size.value_or(kMaxTextDumpSize + 1), options.otherwise);
    switch (input.format) {
    case DumpFormat::binary:
        read_raw(input, bytes, size);
        break;
    case DumpFormat::intel_hex:
    case DumpFormat::s_records:
        read_text(input, bytes, size, options.fill);
        break;
    case DumpFormat::parameter_file:
        read_parameter_file(input, bytes, name);
        break;
    }
    return input;
}

} // namespace rezed
