// Parameter files of any length for the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rezed::bench {

// A file of exactly `lines` lines (at least 50) for a solomaster that uses every command, the
// way an operator's file does, over and over, and compiles without an error or a warning.
std::string mixed_parameter_file(std::size_t lines);

// The same lines as mixed_parameter_file, the node's call and neighbours first and END last,
// with the body in an order shuffled by `seed`: the predictor cannot learn a period of 30.
std::string shuffled_parameter_file(std::size_t lines, std::uint64_t seed);

// A file of exactly `lines` lines (at least 50) for a solomaster, each body line drawn on its
// own from a generator seeded by `seed` and its number, so that nothing repeats: every command,
// its word abbreviated as far as the language allows and in mixed case, blanks or tabs between
// the words, values across their ranges, comments, empty lines, links by port and via. It
// compiles without an error or a warning.
std::string random_parameter_file(std::size_t lines, std::uint64_t seed);

// A file of exactly `lines` lines for a solomaster whose body lines are of the kinds and in the
// shares of random_parameter_file, each kind written the one plain way: in the order drawn by
// `seed`, or grouped kind by kind. Both hold the same lines, so that the two show what the order
// alone costs. It compiles without an error or a warning.
std::string plain_parameter_file(std::size_t lines, std::uint64_t seed, bool grouped);

// A file of exactly `lines` lines, each of which reports one error; it has no END.
std::string error_parameter_file(std::size_t lines);

} // namespace rezed::bench
