// The compiler's counters and flags for one run, and the block it writes.
#pragma once

#include "compiler/diagnostic_buffer.h"
#include "compiler/diagnostic_sink.h"
#include "compiler/line_label.h"
#include "compiler/link_index.h"
#include "image/config_block.h"
#include "image/master_images.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace rezed {

// The last line that wrote each part of the block that a check across nodes
// points the operator at, as the file counts its lines (a long line is one); 0 where no line
// wrote it (the defaults).
struct WrittenLines {
    std::int64_t mycall = 0;                            // MYCALL
    std::array<std::int64_t, kChannelCount> channel{};  // MODE
    std::array<std::int64_t, kLinkRowCount> link_row{}; // LINKS
};

// Whether the places where the node gets something other than what a line says are reported.
enum class StrictLevel : std::uint8_t {
    off,     // the language as it always was: nothing more is reported
    warning, // each such place is a warning
    error    // each such place is an error, so that nothing is written
};

// The file's line that last gave each value, for the strict rules: kept only while they are
// checked. 0 where no line gave it.
struct StrictMemory {
    std::int64_t speed = 0;
    std::int64_t mycall = 0;
    std::int64_t mail = 0;
    std::int64_t sysop = 0;
    std::int64_t infobox = 0;
    std::array<std::int64_t, 16> io{};
    std::array<std::int64_t, kChannelCount> mode{};
    std::array<std::int64_t, kChannelCount> user_ssid{};
    std::array<std::int64_t, kChannelCount> txd{};
    std::array<std::int64_t, kChannelCount> card{};
    std::array<std::int64_t, kLinkRowCount> link{};
};

struct CompileState {
    // Set once a line selected a named command row (or had an empty command word).
    bool command_seen = false;
    // Counts are 64 bits wide: no file, however many lines it has, wraps one back to clean.
    std::int64_t warning_count = 0;
    std::int64_t error_count = 0;
    // Set by END; ends the line loop.
    bool end_seen = false;
    // Number of the line being compiled, from 1; every diagnostic carries it.
    std::int64_t line_number = 0;
    // The block the handlers write: the NormalImage's until SOLO switches it.
    ConfigBlock current_block;
    // Both master images and the channel mode table of this run.
    MasterImages* images;
    // nullptr: diagnostics as "Line N: ..."; otherwise the parameter file's path, and each
    // diagnostic is "PATH:N: error: ..." for an editor to jump to.
    const char* diagnostic_path = nullptr;
    // Where the line being compiled lies in the file, for the forms that show columns: the line
    // as compile_line got it (nullptr once the last line is done), the file's own line of it,
    // and the bytes of that line in front of it (a long line comes in pieces).
    const char* line_text = nullptr;
    std::int64_t physical_line = 0;
    std::int64_t piece_offset = 0;
    // When set, every diagnostic and the summary go to it as records instead of the stream.
    DiagnosticSink* sink = nullptr;
    StrictLevel strict = StrictLevel::off;
    StrictMemory strict_memory;
    // Which line last wrote the call, each channel and each link row.
    WrittenLines written_by;
    // The calls of current_block's link table, kept by LINKS.
    LinkIndex link_index;
    // Where diagnostics go (standard error in a run), held until compile_file ends, the
    // summary is printed or they are flushed.
    DiagnosticBuffer diagnostics;
    // "\nLine %3d: " of the line last reported, and ":N: " for the form editors jump to.
    LineLabel line_label{"\nLine ", 3};
    LineLabel located_label{":", 1};

    CompileState(MasterImages& run_images, ConfigBlock first_block, std::FILE* diagnostics_stream)
        : current_block(first_block), images(&run_images), diagnostics(diagnostics_stream) {}
};

// Whether the solomaster variant is in use: current_block is the SoloImage's block.
inline bool solo_image_current(const CompileState& state) {
    return is_solo_block(*state.images, state.current_block);
}

} // namespace rezed
