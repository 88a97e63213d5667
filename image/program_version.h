// The version of the node's configuration software, as every program and the list report show it.
#pragma once

namespace rezed {

// The program version: the banner shows it, the report's title repeats it, and each program's
// --version names it.
inline constexpr const char* kVersionText = "3.3f";

} // namespace rezed
