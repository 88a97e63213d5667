#include "compiler/reporters.h"

namespace rezed {

void line_error(CompileState& state, const char* message) {
    std::fprintf(state.diagnostics, "\nLine %3d: %s", static_cast<int>(state.line_number), message);
    ++state.error_count;
}

void line_warning(CompileState& state, const char* message) {
    std::fprintf(state.diagnostics, "\nLine %3d: warning: %s", static_cast<int>(state.line_number),
                 message);
    ++state.warning_count;
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

} // namespace rezed
