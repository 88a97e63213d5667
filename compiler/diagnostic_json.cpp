/*
 * Renders each diagnostic and the closing summary as one JSON object per line, built whole as a
 * string and then appended to the compiler's buffer, which passes on full pieces when a line does
 * not fit.
 */
#include "compiler/diagnostic_json.h"

#include "platform/json_text.h"

#include <cinttypes>
#include <cstdio>

namespace rezed {

namespace {

// A JSON string, or null for an empty text.
std::string string_or_null(std::string_view text) {
    // Used for note and rule; the message text bypasses this and stays a string even when empty.
    return text.empty() ? "null" : json_string(text);
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

std::string json_diagnostic_line(std::string_view path, const Diagnostic& d) {
    return "{\"type\":\"diagnostic\"," + json_file_members(path) +
           ",\"line\":" + number(d.range.line) + ",\"column\":" + number(d.range.column) +
           ",\"end_column\":" + number(d.range.end_column) +
           ",\"counted_line\":" + number(d.counted_line) + ",\"severity\":\"" +
           (d.severity == Severity::error ? "error" : "warning") +
           "\",\"text\":" + json_string(d.text) + ",\"note\":" + string_or_null(d.note) +
           ",\"rule\":" + string_or_null(d.rule) + "}\n";
}

std::string json_summary_line(std::string_view path, std::int64_t errors, std::int64_t warnings,
                              std::int64_t lines) {
    return "{\"type\":\"summary\"," + json_file_members(path) + ",\"errors\":" + number(errors) +
           ",\"warnings\":" + number(warnings) + ",\"lines\":" + number(lines) + "}\n";
}

void JsonDiagnostics::take(const Diagnostic& diagnostic) {
    out_.append(json_diagnostic_line(path_, diagnostic));
}

void JsonDiagnostics::summary(std::int64_t errors, std::int64_t warnings, std::int64_t lines) {
    out_.append(json_summary_line(path_, errors, warnings, lines));
    // compile_file has flushed before the summary is made, and print_summary returns right after
    // this call when a sink is set, so this line would otherwise stay in the buffer.
    out_.flush();
}

} // namespace rezed
