// printf-formatted text into a std::string, for the inspector's reports.
#pragma once

#include <string>

namespace rezed {

// The text that printf would print for format and its arguments.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace rezed
