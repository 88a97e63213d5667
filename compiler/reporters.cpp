#include "compiler/reporters.h"

#include "compiler/scanning.h"
#include "platform/text_format.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace rezed {

namespace {

// The line number counts from 1 and never goes below it: both forms show it unsigned.
std::uint64_t shown_line_number(std::int64_t line_number) {
    return static_cast<std::uint64_t>(line_number);
}

// Copies text to out; gives the end of the copy.
char* copy(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Puts one diagnostic into the compiler's buffer through write(out), which writes at most room
// bytes at out and gives their end: straight into the buffer, or aside when longer than it.
template <typename Write> void put(CompileState& state, std::size_t room, const Write& write) {
    if (room <= DiagnosticBuffer::kCapacity) {
        state.diagnostics.take(write(state.diagnostics.room(room)));
        return;
    }
    std::string text(room, '\0');
    const char* end = write(text.data());
    state.diagnostics.append({text.data(), static_cast<std::size_t>(end - text.data())});
}

// "\nLine %3d: ", the kind ("" or "warning: ") and the message. The kind's length is known
// where it is copied, so that the copy takes no call.
template <std::size_t KindSize>
void report(CompileState& state, const char (&kind_text)[KindSize], std::string_view message) {
    const std::string_view kind(kind_text, KindSize - 1);
    put(state, LineLabel::kRoom + kind.size() + message.size(), [&](char* out) {
        out += state.line_label.write(out, shown_line_number(state.line_number));
        return copy(copy(out, kind), message);
    });
}

constexpr std::size_t kNumberRoom = 20; // 2^64 - 1

// "\nPATH:LINE:COLUMN: kind: text", the form editors jump to; LINE is the file's own line.
void report_located(CompileState& state, const SourceRange& range, std::string_view kind,
                    std::string_view text) {
    const std::string_view path = state.diagnostic_path;
    put(state, 1 + path.size() + LineLabel::kRoom + kNumberRoom + 2 + kind.size() + 2 + text.size(),
        [&](char* out) {
            *out++ = '\n';
            out = copy(out, path);
            // The label ends in ": "; the column goes between its colon and blank.
            out += state.located_label.write(out, shown_line_number(range.line)) - 1;
            out = std::to_chars(out, out + kNumberRoom, range.column).ptr;
            return copy(copy(copy(copy(out, ": "), kind), ": "), text);
        });
}

std::string_view kind_word(Severity severity) {
    return severity == Severity::error ? "error" : "warning";
}

// The forms beyond the classic one: records for a sink, or the editors' lines with a note line.
[[gnu::cold]] void report_placed(CompileState& state, Severity severity, const char* at,
                                 const char* at_end, std::string_view message,
                                 std::string_view note, std::string_view rule) {
    const SourceRange range = source_range(state, at, at_end);
    if (state.sink != nullptr) {
        state.sink->take(Diagnostic{severity, message, note, rule, state.line_number, range});
        return;
    }
    report_located(state, range, kind_word(severity), message);
    if (!note.empty()) {
        report_located(state, range, "note", note);
    }
}

} // namespace

void report_diagnostic(CompileState& state, Severity severity, const char* at,
                       std::string_view message, std::string_view note, std::string_view rule) {
    report_span(state, severity, at, nullptr, message, note, rule);
}

void report_span(CompileState& state, Severity severity, const char* at, const char* at_end,
                 std::string_view message, std::string_view note, std::string_view rule) {
    if (!notes_shown(state)) [[likely]] {
        if (severity == Severity::error) {
            report(state, "", message);
        } else {
            report(state, "warning: ", message);
        }
    } else {
        report_placed(state, severity, at, at_end, message, note, rule);
    }
    if (severity == Severity::error) {
        ++state.error_count;
    } else {
        ++state.warning_count;
    }
}

SourceRange source_range(const CompileState& state, const char* at, const char* at_end) {
    if (state.line_text == nullptr) {
        return SourceRange{state.physical_line, 1, 1};
    }
    const char* begin = at;
    if (begin == nullptr) {
        begin = state.line_text;
        skip_blanks(begin);
    } else if (*begin == '\0') {
        // A missing argument: right behind the last word, not behind the line feed.
        while (begin > state.line_text && is_blank(begin[-1])) {
            --begin;
        }
    }
    const char* end = at_end != nullptr ? at_end : begin;
    while (at_end == nullptr && !char_class::has(*end, char_class::word_end)) {
        ++end;
    }
    const std::int64_t column = state.piece_offset + (begin - state.line_text) + 1;
    return SourceRange{state.physical_line, column, column + (end - begin)};
}

void line_error(CompileState& state, std::string_view message) {
    report_diagnostic(state, Severity::error, nullptr, message, {}, {});
}

void line_warning(CompileState& state, std::string_view message) {
    report_diagnostic(state, Severity::warning, nullptr, message, {}, {});
}

void line_error_at(CompileState& state, const char* at, std::string_view message,
                   std::string_view note) {
    report_diagnostic(state, Severity::error, at, message, note, {});
}

void line_warning_at(CompileState& state, const char* at, std::string_view message,
                     std::string_view note) {
    report_diagnostic(state, Severity::warning, at, message, note, {});
}

void line_error_char(CompileState& state, const char* at, std::string_view message) {
    report_span(state, Severity::error, at, at + 1, message, {}, {});
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void syntax_error_at(CompileState& state, const char* at) {
    line_error_at(state, at, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

void range_error_at(CompileState& state, const char* at, std::int64_t low, std::int64_t high,
                    const char* note_format) {
    if (!notes_shown(state)) [[likely]] {
        line_error_at(state, at, "parameter out of range"); // the classic form shows no note
        return;
    }
    const std::string note =
        format_text(note_format != nullptr ? note_format : "values are %lld to %lld",
                    static_cast<long long>(low), static_cast<long long>(high));
    line_error_at(state, at, "parameter out of range", note);
}

void ssid_range_error_at(CompileState& state, const char* at, std::string_view note) {
    line_error_at(state, at, "port out of ssid range", note);
}

void range_error_noted(CompileState& state, const char* at, std::string_view note) {
    line_error_at(state, at, "parameter out of range", note);
}

} // namespace rezed
