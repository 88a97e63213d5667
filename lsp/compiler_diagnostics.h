// The compiler's diagnostics of a document as rezed reports them for its file, taken as records
// from the compiler's sink: the file's own line and the bytes of the argument at fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rezed::lsp {

enum class DiagnosticKind { error, warning, strict_warning };

struct CompilerDiagnostic {
    std::size_t line;         // the file's own line, from 0
    std::size_t column_begin; // the bytes at fault in that line: [begin, end), empty where
    std::size_t column_end;   // the diagnostic is the line's as a whole after the last line
    DiagnosticKind kind;
    std::string text; // as rezed prints it
    std::string note; // "" or the values allowed, or what the node gets instead
    std::string rule; // "" or the name of the strict rule that found it
};

// Compiles text as the parameter file at path, with the strict rules as warnings: its default
// call comes from the base name of the path's last component, upper-cased, as rezed takes it.
// Writes nothing.
std::vector<CompilerDiagnostic> compile_diagnostics(std::string_view text, std::string_view path);

// The name rezed takes the default call from: the last component of path, upper-cased.
std::string default_call_name(std::string_view path);

} // namespace rezed::lsp
