// The two diagnostic reporters that every handler uses, and their shorthands.
#pragma once

#include "compiler/compile_state.h"

#include <string_view>

namespace rezed {

// Reports message as an error of the current line and counts it.
void line_error(CompileState& state, std::string_view message);
// Reports message as a warning of the current line and counts it.
void line_warning(CompileState& state, std::string_view message);
// line_error with "syntax error".
void syntax_error(CompileState& state);
// line_error with "parameter out of range".
void range_error(CompileState& state);

} // namespace rezed
