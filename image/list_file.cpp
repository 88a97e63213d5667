#include "image/list_file.h"

#include "platform/text_format.h"

namespace rezed {

std::string list_header_lines(const LocalTime& now, std::string_view parameter_file_name) {
    std::string lines = format_text("Compilation Date/Time: %02d.%02d.%d %02d:%02d\n", now.day,
                                    now.month, now.year, now.hour, now.minute);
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

std::string list_file_text(const ListSource& source, const LocalTime& now,
                           std::string_view parameter_file_name) {
    return with_dos_line_ends(
        render_list_report(source, list_header_lines(now, parameter_file_name)));
}

} // namespace rezed
