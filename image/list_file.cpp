#include "image/list_file.h"

#include <cstdio>
#include <optional>

namespace rezed {

std::string list_header_lines(const LocalTime& now, std::string_view parameter_file_name) {
    char date[64];
    std::snprintf(date, sizeof date, "Compilation Date/Time: %02d.%02d.%d %02d:%02d\n", now.day,
                  now.month, now.year, now.hour, now.minute);
    std::string lines = date;
    lines += "Parameter File: ";
    lines += parameter_file_name;
    lines += "\n\n";
    return lines;
}

std::string with_dos_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

bool write_list_file(Console& console, const OutputTarget& target, const ListSource& source,
                     std::string_view parameter_file_name) {
    console_progress(console, "\nWriting list file \"%s\"...", target.name.c_str());
    std::optional<OutputFile> file = OutputFile::open(target.path);
    if (!file) {
        console_printf(console, "\n\aCan't open list file\n");
        return false;
    }
    const std::string report = with_dos_line_ends(
        render_list_report(source, list_header_lines(local_time_now(), parameter_file_name)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(report.data());
    if (!file->write(std::span(bytes, report.size())) || !file->commit()) {
        console_printf(console, "\n\aFile write error\n");
        return false;
    }
    console_progress(console, " OK!\n");
    return true;
}

} // namespace rezed
