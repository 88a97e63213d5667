// Parameter files of any length for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace rezed::bench {

// A file of exactly `lines` lines (at least 50) for a solomaster that uses every command, the
// way an operator's file does, over and over, and compiles without an error or a warning.
std::string mixed_parameter_file(std::size_t lines);

// A file of exactly `lines` lines, each of which reports one error; it has no END.
std::string error_parameter_file(std::size_t lines);

} // namespace rezed::bench
