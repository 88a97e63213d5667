#include "lsp/compiler_diagnostics.h"

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "image/master_images.h"
#include "platform/ascii.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace rezed::lsp {

namespace {

constexpr std::string_view kLineHead = "\nLine ";
constexpr std::string_view kWarningHead = "warning: ";

// The reporters' classic form, "\nLine %3d: [warning: ]TEXT" each, as values. The reporters
// give the line only; each diagnostic then covers its whole line.
std::vector<CompilerDiagnostic> parse_reported(std::string_view reported) {
    std::vector<CompilerDiagnostic> diagnostics;
    for (std::size_t at = reported.find(kLineHead); at != std::string_view::npos;) {
        const std::size_t next = reported.find(kLineHead, at + 1);
        std::string_view entry = reported.substr(at + kLineHead.size(), next - at - kLineHead.size());
        const std::string number(entry.substr(0, entry.find(':')));
        const std::size_t colon = entry.find(": ");
        entry.remove_prefix(colon == std::string_view::npos ? entry.size() : colon + 2);
        DiagnosticKind kind = DiagnosticKind::error;
        if (entry.starts_with(kWarningHead)) {
            kind = DiagnosticKind::warning;
            entry.remove_prefix(kWarningHead.size());
        }
        diagnostics.push_back({std::strtoll(number.c_str(), nullptr, 10), std::nullopt,
                               std::nullopt, kind, std::string(entry)});
        at = next;
    }
    return diagnostics;
}

} // namespace

std::string default_call_name(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return upper_cased_ascii(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<CompilerDiagnostic> compile_diagnostics(std::string_view text, std::string_view path) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    if (stream == nullptr) {
        return {{1, std::nullopt, std::nullopt, DiagnosticKind::error,
                 "cannot compile: out of memory"}};
    }
    const auto images = std::make_unique<MasterImages>();
    const std::string name = default_call_name(path);
    CompileState state(*images, init_master_images(*images, name.c_str()), stream);
    compile_text(state, text);
    std::fclose(stream);
    std::vector<CompilerDiagnostic> diagnostics = parse_reported({buffer, length});
    std::free(buffer);
    return diagnostics;
}

} // namespace rezed::lsp
