#pragma once

#include <string>
#include <string_view>

namespace rezed {

// The operator types a file name as the files are named on disk, or in upper case as the node's
// operators always did, and the run upper-cases every name before it shows one. Each name typed
// on the command line is therefore matched component by component: exactly as typed, else
// upper-cased, else ignoring ASCII case (of several case variants the smallest name in byte
// order). Both '/' and '\' separate directories.

// Path (with '/' separators) under which the existing file typed as `typed` is opened: every
// component spelled as found on disk; when some component is found in no form, `typed` with '\'
// turned into '/' and otherwise unchanged.
std::string resolve_existing_name(std::string_view typed);

// Path under which the file typed as `typed` is created: directories as resolve_existing_name,
// the last component an existing variant if there is one, else upper-cased.
std::string resolve_name_for_create(std::string_view typed);

} // namespace rezed
