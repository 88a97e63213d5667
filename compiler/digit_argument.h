// The numeric arguments that must begin with a digit, as most handlers take them.
#pragma once

#include "compiler/compile_state.h"

#include <cstdint>
#include <optional>

namespace rezed {

// The true value of the number at cursor when it begins with a digit (so it
// has no sign); otherwise reports "syntax error" and gives nothing.
std::optional<std::int64_t> digit_argument(CompileState& state, const char* cursor);
// digit_argument, which then also reports "parameter out of range" and gives
// nothing unless the value lies in low..high.
std::optional<std::int64_t> digit_argument_in(CompileState& state, const char* cursor,
                                              std::int64_t low, std::int64_t high);

} // namespace rezed
