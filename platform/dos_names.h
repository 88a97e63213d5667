#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rezed {

// The operator types a file name as the files are named on disk, or in upper case as the node's
// operators always did, and the run upper-cases every name before it shows one. Each name typed
// on the command line is therefore matched component by component: exactly as typed, else
// upper-cased, else ignoring ASCII case (of several case variants the smallest name in byte
// order). Both '/' and '\' separate directories.

// How a last component that names no file yet is created.
enum class NewName {
    upper_cased, // a name the run derived (NODE.BIN, NODE.LST), as the operators always saw it
    as_typed     // a name the operator typed: a Makefile's target must come out as it names it
};

// The lookups of one run. A name found as typed or upper-cased costs two looks at most and no
// reading of its directory. Otherwise, in a large directory, a name of few letters is looked for
// in each of its case variants; else the directory is read, once: what it held answers every
// later lookup there (a run's outputs lie side by side). A file that gets a name in another case
// after the reading is not seen by later lookups of the same set.
class NameLookups {
  public:
    // Path (with '/' separators) under which the existing file typed as `typed` is opened: every
    // component spelled as found on disk; when some component is found in no form, `typed` with
    // '\' turned into '/' and otherwise unchanged.
    std::string resolve_existing_name(std::string_view typed);
    // Path under which the file typed as `typed` is created: directories as
    // resolve_existing_name, the last component an existing variant if there is one, else as
    // new_name says.
    std::string resolve_name_for_create(std::string_view typed,
                                        NewName new_name = NewName::upper_cased);

  private:
    struct Listing {
        std::string directory; // as the lookups spell it: empty, or ending in '/'
        std::string names;     // every entry's name, each followed by a NUL
    };
    // The entry that `component` names in `directory`: as typed, upper-cased, or the smallest
    // case variant; nullopt when there is none.
    std::optional<std::string> find_entry(const std::string& directory, std::string_view component);
    // Rebuilds `typed` component by component; when `last_may_be_new`, a missing last
    // component is taken as new_name says instead of giving up.
    std::string resolve(std::string_view typed, bool last_may_be_new, NewName new_name);
    // The names in directory as read earlier by these lookups, or nullptr.
    const Listing* read_listing(const std::string& directory) const;
    // The names in directory, read the first time they are asked for.
    const Listing& listing_of(const std::string& directory);

    std::vector<Listing> listings_;
};

// NameLookups::resolve_existing_name for a single name.
std::string resolve_existing_name(std::string_view typed);
// NameLookups::resolve_name_for_create for a single name.
std::string resolve_name_for_create(std::string_view typed,
                                    NewName new_name = NewName::upper_cased);

// The last component of path: what follows its last '/' or '\' (all of it when it has none).
std::string_view last_path_component(std::string_view path);

} // namespace rezed
