#include "compiler/line_compiler.h"

#include "compiler/command_table.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/strict_checks.h"
#include "image/config_limits.h"

#include <cinttypes>

namespace rezed {

namespace {

// A channel counts for the checks unless it is channel 0 of the solomaster,
// which has no channel 0.
std::size_t first_counted_channel(const CompileState& state) {
    return solo_image_current(state) ? 1 : 0;
}

bool any_user_port(const CompileState& state) {
    for (std::size_t ch = first_counted_channel(state); ch < kChannelCount; ++ch) {
        if (state.current_block.channel_ssid(ch) < kNoUserSsidFrom) {
            return true;
        }
    }
    return false;
}

bool any_channel(const CompileState& state) {
    for (std::size_t ch = first_counted_channel(state); ch < kChannelCount; ++ch) {
        if (state.current_block.channel_baud(ch) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void compile_line(CompileState& state, const char* line) {
    state.line_text = line;
    skip_blanks(line);
    if (*line == '\0' || *line == '*' || *line == ';') {
        return;
    }
    // The command word ends at the first character that is not a letter, so AX25 is the word
    // AX; a line that begins with none has the empty word, which selects row 1 but runs nothing.
    // The handler goes on from behind the letters, which need not be read again.
    const char* const word = line;
    const CommandEntry& row = select_command(line);
    if (line != word) {
        if (strict_on(state)) [[unlikely]] {
            strict_command_word(state, row, line);
        }
        row.handler(state, line);
    } else if (strict_on(state)) [[unlikely]] {
        strict_skipped_line(state, word);
    }
    if (row.keyword[0] != '\0') {
        state.command_seen = true;
    }
}

void compile_file(CompileState& state, DosTextReader& file) {
    state.command_seen = false;
    state.warning_count = 0;
    state.error_count = 0;
    state.end_seen = false;
    state.line_number = 0;
    state.physical_line = 0;
    // Where the next piece begins in the file's line: 0 for a line of its own, more behind a
    // piece of a long line that ended without its line feed.
    std::int64_t next_offset = 0;
    // The one place that reads a line, so that the reader is inlined here: with the strict
    // rules the lines behind END are read on by this loop too, only to report the first that
    // is no comment.
    std::int64_t end_line = 0;
    std::int64_t end_physical_line = 0;
    for (;;) {
        ++state.line_number;
        const char* line = file.next_line();
        if (line == nullptr) {
            break;
        }
        state.physical_line += next_offset == 0 ? 1 : 0;
        state.piece_offset = next_offset;
        const char* const end = file.line_end();
        next_offset = end[-1] == '\n' ? 0 : next_offset + (end - line);
        if (end_line != 0) [[unlikely]] {
            if (strict_after_end(state, line)) {
                break;
            }
            continue;
        }
        if (strict_on(state)) [[unlikely]] {
            state.line_text = line;
            strict_piece(state, line, end);
        }
        compile_line(state, line);
        if (state.end_seen) {
            if (!strict_on(state)) {
                break;
            }
            end_line = state.line_number;
            end_physical_line = state.physical_line;
        }
    }
    if (end_line != 0) {
        // The summary and the checks after the last line keep the END line.
        state.line_number = end_line;
        state.physical_line = end_physical_line;
    }
    // The checks after the last line name the END line, or the line behind the last one.
    state.physical_line += state.end_seen ? 0 : 1;
    state.line_text = nullptr;
    file.close();
    run_post_parse_checks(state);
    // Whoever reads the stream next, or writes to it, finds every diagnostic there.
    state.diagnostics.flush();
}

void compile_text(CompileState& state, std::string_view text) {
    DosTextReader reader = DosTextReader::from_text(text);
    compile_file(state, reader);
}

void run_post_parse_checks(CompileState& state) {
    if (!state.end_seen) {
        line_error(state, "unexpected end of file");
    }
    if (state.current_block.master_speed() == 0) {
        line_error(state, "master speed undefined");
    }
    if (!any_user_port(state)) {
        line_warning(state, "No userport defined");
    }
    if (!any_channel(state)) {
        line_error(state, "No channels defined");
    }
    if (strict_on(state)) [[unlikely]] {
        strict_post_parse(state);
    }
}

bool print_summary(CompileState& state) {
    if (state.sink != nullptr) {
        state.sink->summary(state.error_count, state.warning_count, state.line_number);
        return state.error_count == 0;
    }
    state.diagnostics.flush();
    std::FILE* const out = state.diagnostics.stream();
    if (state.error_count > 0) {
        std::fprintf(out, "\n%" PRId64 " error(s) encountered\n\a", state.error_count);
        return false;
    }
    if (state.warning_count > 0) {
        std::fprintf(out, "\n%" PRId64 " warning(s) encountered\n", state.warning_count);
    } else {
        std::fprintf(out, " %" PRId64 " lines", state.line_number);
    }
    return true;
}

} // namespace rezed
