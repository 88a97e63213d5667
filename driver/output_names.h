// What the run calls its outputs: the binary output (as given, or after the parameter file) and
// the list file after it.
#pragma once

#include <string>
#include <string_view>

namespace rezed {

inline constexpr std::string_view kListExtension = ".LST";

// name with extension in place of its own: the last component's last dot starts its extension;
// dots at the very start of that component are passed over (..\NODE.TXT keeps ..\NODE,
// .NODE stays whole), and a component without such a dot stays whole. Directories ('/' and '\'
// separate them) stay as they are, dots and all.
std::string with_extension_of_last_component(std::string_view name, std::string_view extension);

// An output named after typed: with extension, its last component upper-cased as every name the
// run makes (directories stay as typed, to be found as typed). Every derived output name is made
// here, whatever its extension.
std::string derived_output_name(std::string_view typed, std::string_view extension);

// The binary output file: output_argument unchanged when given (not nullptr), otherwise the
// name derived from the parameter file's with extension (".BIN", ".HEX", ".S19" as the
// output's format has it).
std::string binary_output_name(std::string_view parameter_name, const char* output_argument,
                               std::string_view extension);

// The list file: derived from output_argument when given, otherwise from the parameter file's
// name, with ".LST".
std::string list_file_name(std::string_view parameter_name, const char* output_argument);

} // namespace rezed
