// The compiler's diagnostics of a document, as rezed reports them for its file, taken from the
// compiler's reporters into values with a line and a byte range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rezed::lsp {

enum class DiagnosticKind { error, warning, strict_warning };

struct CompilerDiagnostic {
    std::int64_t line; // the compiler's line number, from 1
    // The bytes of the argument at fault, counted from the start of the compiler's line;
    // nullopt: the whole line.
    std::optional<std::size_t> column_begin;
    std::optional<std::size_t> column_end;
    DiagnosticKind kind;
    std::string text;
};

// Compiles text as the parameter file at path: its default call comes from the base name of
// the path's last component, upper-cased, as rezed takes it. Writes nothing.
std::vector<CompilerDiagnostic> compile_diagnostics(std::string_view text, std::string_view path);

// The name rezed takes the default call from: the last component of path, upper-cased.
std::string default_call_name(std::string_view path);

} // namespace rezed::lsp
