// The start-up banner and the version text that the list file repeats.
#pragma once

#include "platform/console.h"

namespace rezed {

inline constexpr const char* kVersionText = "3.3f";

// Prints the framed banner in one write, code page 437 box and all.
void print_banner(Console& console);

} // namespace rezed
