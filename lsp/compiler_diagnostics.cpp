/*
 * Runs the compiler on a document in memory and turns each diagnostic it reports into a record
 * with positions from 0. The collector is the compile state's sink, so compile_text fills its
 * list, which is then handed to the caller.
 */
#include "lsp/compiler_diagnostics.h"

#include "compiler/compile_state.h"
#include "compiler/diagnostic_sink.h"
#include "compiler/line_compiler.h"
#include "image/master_images.h"
#include "platform/ascii.h"

#include <memory>

namespace rezed::lsp {

namespace {

// Keeps each record the compiler hands over; the summary is the editor's to count.
class Collector final : public DiagnosticSink {
  public:
    // An error stays an error even if it carries a rule; the rule only separates strict warnings
    // from ordinary ones. The texts are copied into strings the record owns.
    void take(const Diagnostic& diagnostic) override {
        DiagnosticKind kind = DiagnosticKind::error;
        if (diagnostic.severity == Severity::warning) {
            kind = diagnostic.rule.empty() ? DiagnosticKind::warning
                                           : DiagnosticKind::strict_warning;
        }
        const SourceRange& range = diagnostic.range;
        diagnostics.push_back({zero_based(range.line), zero_based(range.column),
                               zero_based(range.end_column), kind, std::string(diagnostic.text),
                               std::string(diagnostic.note), std::string(diagnostic.rule)});
    }
    void summary(std::int64_t, std::int64_t, std::int64_t) override {}

    std::vector<CompilerDiagnostic> diagnostics;

  private:
    static std::size_t zero_based(std::int64_t one_based) {
        // Positions of 0 or less become 0; subtracting 1 from them and converting would give a
        // huge unsigned number.
        return one_based > 0 ? static_cast<std::size_t>(one_based - 1) : 0;
    }
};

} // namespace

std::string default_call_name(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return upper_cased_ascii(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<CompilerDiagnostic> compile_diagnostics(std::string_view text, std::string_view path) {
    const auto images = std::make_unique<MasterImages>();
    const std::string name = default_call_name(path);
    CompileState state(*images, init_master_images(*images, name.c_str()), nullptr);
    Collector collector;
    // The sink and the strict level have to be set before compile_text runs.
    state.sink = &collector;
    state.strict = StrictLevel::warning;
    compile_text(state, text);
    // A member of a local object is not moved on return by itself, so the move is written out.
    return std::move(collector.diagnostics);
}

} // namespace rezed::lsp
