// Diagnostics as records, for whoever needs more than the classic text: the columns an editor
// jumps to, the JSON lines of a script, a language server.
#pragma once

#include <cstdint>
#include <string_view>

namespace rezed {

enum class Severity : std::uint8_t { error, warning };

// Where a diagnostic points in the parameter file.
struct SourceRange {
    std::int64_t line;       // the file's own line, from 1: a line longer than 297 bytes is one
    std::int64_t column;     // 1-based byte column of the first byte at fault
    std::int64_t end_column; // 1-based byte column behind the last byte at fault (column: empty)
};

// One diagnostic. The texts are valid only during the call that hands it over.
struct Diagnostic {
    Severity severity;
    std::string_view text; // the message, as the classic form prints it
    std::string_view note; // "" or the values allowed, or what the node gets instead
    std::string_view rule; // "" or the name of the strict rule that found it
    // The line as the classic form and the summary count it: each 297-byte piece of a long
    // line counts as a line of its own.
    std::int64_t counted_line;
    SourceRange range;
};

// Takes every diagnostic of a compile in place of the text forms, and its summary.
class DiagnosticSink {
  public:
    // One diagnostic, in the order the compiler reports them.
    virtual void take(const Diagnostic& diagnostic) = 0;
    // The figures print_summary would print; called once, after the last diagnostic.
    virtual void summary(std::int64_t errors, std::int64_t warnings, std::int64_t lines) = 0;

  protected:
    ~DiagnosticSink() = default;
};

} // namespace rezed
