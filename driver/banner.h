// The start-up banner, which shows the program version.
#pragma once

#include "image/list_report.h"
#include "platform/console.h"

namespace rezed {

// Prints the framed banner in one write, code page 437 box and all.
void print_banner(Console& console);

} // namespace rezed
