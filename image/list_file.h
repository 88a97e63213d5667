// The list file: the report of the compiled configuration that the operator
// keeps with the EPROM, as a DOS text file.
#pragma once

#include "image/list_report.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/output_file.h"

#include <string>
#include <string_view>

namespace rezed {

// The date line and the parameter-file line of a run's report, with the blank
// line that follows them.
std::string list_header_lines(const LocalTime& now, std::string_view parameter_file_name);

// text with every line feed written as carriage return and line feed.
std::string with_dos_line_ends(std::string_view text);

// Prints "\nWriting list file \"name\"..." and writes the report of source to place, flushed to
// disk, then prints " OK!\n"; on failure prints "\n\aCan't open list file\n" or
// "\n\aFile write error\n" and returns false, the old file left as it was.
bool write_list_file(Console& console, const std::string& name, const OutputPlace& place,
                     const ListSource& source, std::string_view parameter_file_name);

} // namespace rezed
