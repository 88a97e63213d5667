// Fuzz target for the reader of text dumps. The input is read as it stands, as Intel HEX and as
// S-records, with and without a fill byte, and once more spliced into a sound dump of an erased
// EPROM near its end, where it meets a reader that has already taken nearly two thousand records.
// Besides what the sanitizers catch: a dump read without a failure covered every address once
// and reads back the same when written again; a fill byte removes the gaps and nothing else; no
// more faults are listed than the reader promises.
#include "fuzz/fuzz_property.h"
#include "image/dump_format.h"
#include "image/dump_reader.h"
#include "image/intel_hex_writer.h"
#include "image/s_record_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rezed {
namespace {

std::size_t failures(const std::vector<CheckFinding>& findings) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const CheckFinding& f) { return f.status == CheckStatus::failed; }));
}

std::size_t gap_failures(const std::vector<CheckFinding>& findings) {
    return static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(), [](const CheckFinding& f) {
            return f.status == CheckStatus::failed && f.region.rfind("gap at ", 0) == 0;
        }));
}

void check_reading(std::string_view text, DumpFormat format) {
    auto image = std::make_unique<BinaryImage>();
    const std::vector<CheckFinding> plain = read_text_dump(text, format, std::nullopt, *image);
    require(failures(plain) <= kMaxListedDumpFaults + 1, "at most 100 faults listed, then a count");
    if (failures(plain) == 0) {
        require(plain.size() == 1 && plain[0].status == CheckStatus::passed,
                "a sound dump has one finding, which passed");
        // Written again by our own writers, it reads back as the same image.
        const std::string again = format == DumpFormat::intel_hex
                                      ? intel_hex_text(*image, {})
                                      : s_record_text(*image, "FUZZ", {});
        auto reread = std::make_unique<BinaryImage>();
        require(failures(read_text_dump(again, format, std::nullopt, *reread)) == 0 &&
                    *reread == *image,
                "a sound dump written again reads back the same");
    }
    auto filled = std::make_unique<BinaryImage>();
    const std::vector<CheckFinding> with_fill = read_text_dump(text, format, 0xFF, *filled);
    require(gap_failures(with_fill) == 0, "a fill byte leaves no gap failing");
    if (failures(plain) <= kMaxListedDumpFaults) {
        require(failures(with_fill) == failures(plain) - gap_failures(plain),
                "a fill byte removes the gaps and nothing else");
    }
    if (failures(plain) == 0) {
        require(*filled == *image, "a dump without gaps is not changed by a fill byte");
    }
}

// The sound dumps the input is spliced into, written once.
const std::string& sound_dump(DumpFormat format) {
    static const std::string hex = [] {
        auto erased = std::make_unique<BinaryImage>();
        erased->fill(0xFF);
        return intel_hex_text(*erased, {});
    }();
    static const std::string s19 = [] {
        auto erased = std::make_unique<BinaryImage>();
        erased->fill(0xFF);
        return s_record_text(*erased, "FUZZ", {});
    }();
    return format == DumpFormat::intel_hex ? hex : s19;
}

} // namespace
} // namespace rezed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rezed;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    recognise_dump(std::span(data, size), size, DumpFormat::binary);
    for (DumpFormat format : {DumpFormat::intel_hex, DumpFormat::s_records}) {
        check_reading(text, format);
    }
    // In place of the lines near the end of a sound dump, as far as the input reaches; the
    // input's first byte chooses the format.
    const DumpFormat format =
        size > 0 && (data[0] & 1) != 0 ? DumpFormat::s_records : DumpFormat::intel_hex;
    const std::string& sound = sound_dump(format);
    const std::size_t near_end = sound.find('\n', sound.size() - sound.size() / 16) + 1;
    const std::size_t resume = std::min(sound.size(), sound.find('\n', near_end + size) + 1);
    check_reading(sound.substr(0, near_end) + std::string(text) + sound.substr(resume), format);
    return 0;
}
