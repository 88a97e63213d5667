// The forms in which the program memory comes back from an EPROM programmer, and how a dump's
// form is told by its content rather than by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rezed {

enum class DumpFormat {
    binary,         // the 65,536 bytes as they are
    intel_hex,      // Intel HEX records
    s_records,      // Motorola S-records
    parameter_file, // not a dump: a parameter file to be compiled
};

// The format a file starting with bytes has, whose whole size is size: exactly 65,536 bytes is
// raw; a text whose first non-blank line starts with ':' and a hex digit is Intel HEX; one whose
// first non-blank line is 'S', a type digit and a hex digit is S-records; anything else is
// otherwise: binary for a report (which then finds the size wrong), parameter_file for a diff.
DumpFormat recognise_dump(std::span<const std::uint8_t> bytes, std::uintmax_t size,
                          DumpFormat otherwise);

// The format named on a command line: "bin", "ihex", "srec" or "par"; nullopt for any other.
std::optional<DumpFormat> dump_format_named(std::string_view name);

// The format's name in a report: "raw binary", "Intel HEX", "S-records", "parameter file".
const char* dump_format_title(DumpFormat format);

} // namespace rezed
