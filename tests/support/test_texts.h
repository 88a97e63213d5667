// Reading files and joining lines, one way for every test.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rezed::test {

// The whole content of the file at path, byte for byte, or nullopt when it cannot be read.
std::optional<std::string> read_file_text(const std::string& path);

// The file at relative under the source tree ("examples/QX1ABC.PAR"), or "" when it cannot be
// read (the comparison that follows then fails).
std::string read_source_file(const std::string& relative);

// The lines, each followed by end.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n");

} // namespace rezed::test
