// The compiler's records as JSON lines, one object each, for scripts and editor plug-ins that
// must never parse prose (--diagnostics=json).
#pragma once

#include "compiler/diagnostic_buffer.h"
#include "compiler/diagnostic_sink.h"

#include <string>
#include <string_view>

namespace rezed {

// One line of a diagnostic:
// {"type":"diagnostic","file":...,"line":N,"column":N,"end_column":N,"counted_line":N,
//  "severity":"error"|"warning","text":...,"note":...|null,"rule":...|null}
std::string json_diagnostic_line(std::string_view path, const Diagnostic& diagnostic);
// {"type":"summary","file":...,"errors":N,"warnings":N,"lines":N}
std::string json_summary_line(std::string_view path, std::int64_t errors, std::int64_t warnings,
                              std::int64_t lines);

// Writes every record of one parameter file's compile as a JSON line into the compiler's buffer,
// so that the lines stand where the text forms would have stood.
class JsonDiagnostics : public DiagnosticSink {
  public:
    JsonDiagnostics(DiagnosticBuffer& out, std::string path) : out_(out), path_(std::move(path)) {}
    void take(const Diagnostic& diagnostic) override;
    void summary(std::int64_t errors, std::int64_t warnings, std::int64_t lines) override;

  private:
    DiagnosticBuffer& out_;
    std::string path_;
};

} // namespace rezed
