// printf-formatted text into a std::string, for the reports and the inspector's findings.
#pragma once

#include <string>

namespace rezed {

// The text that printf would print for format and its arguments.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends to out what printf would print for format and its arguments.
void append_format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace rezed
