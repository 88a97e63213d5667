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

// How a last component that names no file yet is created.
enum class NewName {
    upper_cased, // a name the run derived (NODE.BIN, NODE.LST), as the operators always saw it
    as_typed     // a name the operator typed: a Makefile's target must come out as it names it
};

// Path under which the file typed as `typed` is created: directories as resolve_existing_name,
// the last component an existing variant if there is one, else as new_name says.
std::string resolve_name_for_create(std::string_view typed,
                                    NewName new_name = NewName::upper_cased);

// The last component of path: what follows its last '/' or '\' (all of it when it has none).
std::string_view last_path_component(std::string_view path);

} // namespace rezed
