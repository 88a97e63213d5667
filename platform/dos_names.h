#pragma once

#include <string>
#include <string_view>

namespace rezed {

// The operator may type a file name in any case, and the run upper-cases every name before use,
// as it did when file names were case-insensitive. On Linux an upper-cased NODE.PAR would then
// miss the operator's node.par, so each name is matched against the entries that exist, ignoring
// ASCII case, before a file is opened or created. Both '/' and '\' separate directories; an exact
// match wins; of several case variants the smallest name in byte order is taken.

// Path (with '/' separators) under which the existing file named `dos_name` is opened; when some
// component is not found, `dos_name` with '\' turned into '/' and otherwise unchanged.
std::string resolve_existing_name(std::string_view dos_name);

// Path under which the file named `dos_name` is created: directories as resolve_existing_name,
// the last component an existing case variant if there is one, else as written.
std::string resolve_name_for_create(std::string_view dos_name);

} // namespace rezed
