#include "compiler/reporters.h"

namespace rezed {

namespace {

void print_located(const CompileState& state, const char* kind, const char* message) {
    std::fprintf(state.diagnostics, "\n%s:%d: %s: %s", state.diagnostic_path,
                 static_cast<int>(state.line_number), kind, message);
}

} // namespace

void line_error(CompileState& state, const char* message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "error", message);
    } else {
        std::fprintf(state.diagnostics, "\nLine %3d: %s", static_cast<int>(state.line_number),
                     message);
    }
    ++state.error_count;
}

void line_warning(CompileState& state, const char* message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "warning", message);
    } else {
        std::fprintf(state.diagnostics, "\nLine %3d: warning: %s",
                     static_cast<int>(state.line_number), message);
    }
    ++state.warning_count;
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

} // namespace rezed
