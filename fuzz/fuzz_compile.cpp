// Fuzz target for the parameter compiler: any byte string is compiled as a whole parameter file,
// through the same line reader as a file on disk, once as it stands (the normal master, unless it
// starts with SOLO) and once behind a SOLO line (the solomaster), and its list report is rendered
// into memory; and once more with the strict rules, which must only report. The properties are
// those every parameter file must keep, whatever it holds.
#include "compiler/compile_state.h"
#include "compiler/diagnostic_records.h"
#include "compiler/line_compiler.h"
#include "fuzz/fuzz_property.h"
#include "image/list_file.h"
#include "image/list_report.h"
#include "image/master_images.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace rezed {
namespace {

constexpr const char* kParameterFileName = "QX1ABC.PAR";
constexpr LocalTime kReportTime = {1, 1, 2026, 12, 0};

// The diagnostics of one compile, caught in memory.
class CaughtStream {
  public:
    CaughtStream() : stream_(open_memstream(&buffer_, &length_)) {}
    ~CaughtStream() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    CaughtStream(const CaughtStream&) = delete;
    CaughtStream& operator=(const CaughtStream&) = delete;
    std::FILE* stream() const { return stream_; }
    std::string_view text() {
        std::fflush(stream_);
        return {buffer_, length_};
    }

  private:
    char* buffer_ = nullptr;
    std::size_t length_ = 0;
    std::FILE* stream_;
};

std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool same_bytes(const MasterImage& a, const MasterImage& b, std::size_t from) {
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(from));
}

// The commands write only into configuration blocks (the normal master's until a SOLO line,
// the solomaster's after it), and in the normal master not even into all of its block: its last
// four bytes are the master's entry code. Everything else stays as initialised.
void check_images(const CompileState& state, const MasterImages& fresh) {
    const MasterImages& images = *state.images;
    require(same_bytes(images.solo, fresh.solo, kConfigBlockSize),
            "the solomaster image changes only inside its block");
    require(same_bytes(images.normal, fresh.normal, kNormalConfigAreaSize),
            "the normal master image changes only inside its configuration area");
    require(images.channel_mode_table[0] == kCardNotSet, "no command sets channel 0's card");
    for (const std::uint8_t entry : images.channel_mode_table) {
        require(entry == kCardAx25 || entry == kCardTerminal || entry == kCardNotSet,
                "every card entry names a card program or none");
    }
}

// Whatever the file held, its report is plain ASCII text: every call in it went through
// parse_call or format_call, which let no control byte or byte from 0x80 up through.
void check_report(const CompileState& state) {
    const ListSource source{state.current_block, state.images->channel_mode_table,
                            solo_image_current(state)};
    const std::string report =
        render_list_report(source, list_header_lines(kReportTime, kParameterFileName));
    require(!report.empty() && report.back() == '\n', "the report ends with its last line");
    for (const char c : report) {
        require(c == '\n' || (c >= ' ' && c <= '~'), "the report is printable ASCII");
    }
}

void compile_once(std::string_view text) {
    static MasterImages fresh;
    static MasterImages images;
    init_master_images(fresh, kParameterFileName);
    CaughtStream diagnostics;
    CompileState state(images, init_master_images(images, kParameterFileName),
                       diagnostics.stream());
    compile_text(state, text);

    require(state.line_number >= 1, "the line count starts at 1");
    require(state.error_count >= 0 && state.warning_count >= 0, "the counts never wrap");
    require(count_of(diagnostics.text(), "\nLine ") ==
                static_cast<std::size_t>(state.error_count + state.warning_count),
            "every diagnostic is counted once as an error or a warning");
    check_images(state, fresh);
    check_report(state);
}

// The strict rules only report: the file compiles to the same block, mode table and errors as
// without them, each finding names its rule and points inside its line, and its text is plain.
void compile_strictly(std::string_view text) {
    static MasterImages plain_images;
    static MasterImages strict_images;
    CompileState plain(plain_images, init_master_images(plain_images, kParameterFileName), nullptr);
    compile_text(plain, text);
    DiagnosticRecords records;
    CompileState strict(strict_images, init_master_images(strict_images, kParameterFileName),
                        nullptr);
    strict.sink = &records;
    strict.strict = StrictLevel::warning;
    compile_text(strict, text);

    require(strict.error_count == plain.error_count, "the strict rules add no error");
    require(strict.warning_count >= plain.warning_count, "the strict rules take no warning away");
    require(std::equal(strict.current_block.bytes().begin(), strict.current_block.bytes().end(),
                       plain.current_block.bytes().begin()),
            "the strict rules change no byte of the block");
    require(strict_images.channel_mode_table == plain_images.channel_mode_table,
            "the strict rules change no card program");
    require(strict.line_number == plain.line_number, "the strict rules count the same lines");
    for (const DiagnosticRecords::Record& r : records.records) {
        require(r.range.line >= 1 && r.range.column >= 1 && r.range.end_column >= r.range.column,
                "every diagnostic points at a place in a line");
        for (const char c : r.text) {
            require(c >= ' ' && c <= '~', "a diagnostic's text is printable ASCII");
        }
    }
}

} // namespace
} // namespace rezed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rezed::compile_once(text);
    rezed::compile_once("SOLO\n" + text);
    rezed::compile_strictly(text);
    return 0;
}
