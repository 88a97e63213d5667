// What the run calls its two outputs, and the test that keeps the list file
// from landing on a file that the run reads or has just written.
#pragma once

#include <string>
#include <string_view>

namespace rezed {

// name up to its first dot, then extension. Dots at the very start are passed
// over (..\NODE.TXT keeps ..\NODE); a dot in a directory part cuts there too;
// a name without such a dot, or made only of dots, stays whole.
std::string with_extension_at_first_dot(std::string_view name, std::string_view extension);

// The binary output file: output_argument unchanged when given (not nullptr),
// otherwise the parameter file's name with extension (".BIN", ".HEX", ".S19"
// as the output's format has it), its last component upper-cased
// (directories stay as typed).
std::string binary_output_name(std::string_view parameter_name, const char* output_argument,
                               std::string_view extension);

// The list file: named after output_argument when given, otherwise after the
// parameter file, with ".LST", its last component upper-cased.
std::string list_file_name(std::string_view parameter_name, const char* output_argument);

// Whether paths a and b name one file: the same device and inode when both
// exist, the same directory and last component when neither exists yet.
bool names_same_file(const std::string& a, const std::string& b);

} // namespace rezed
