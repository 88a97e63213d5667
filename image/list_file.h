// The list file: the report of the compiled configuration that the operator
// keeps with the EPROM, as a DOS text file.
#pragma once

#include "image/list_report.h"
#include "platform/clock.h"

#include <string>
#include <string_view>

namespace rezed {

// The date line and the parameter-file line of a run's report, with the blank
// line that follows them.
std::string list_header_lines(const LocalTime& now, std::string_view parameter_file_name);

// text with every line feed written as carriage return and line feed.
std::string with_dos_line_ends(std::string_view text);

// The list file's bytes: the report of source under the run's header lines, with DOS line ends.
std::string list_file_text(const ListSource& source, const LocalTime& now,
                           std::string_view parameter_file_name);

} // namespace rezed
