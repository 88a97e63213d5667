#include "platform/dos_names.h"

#include "platform/ascii.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>

namespace rezed {

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

// Components that name no entry of their own are passed through as written.
bool is_passed_through(std::string_view component) {
    return component.empty() || component == "." || component == "..";
}

bool entry_exists(const std::string& directory, std::string_view component) {
    std::string path = directory;
    path.append(component);
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry that `component` names in `directory` (empty, or ending in '/'): itself when it
// exists as typed, else its upper-cased form, else the smallest case variant; nullopt when
// there is none.
std::optional<std::string> find_entry(const std::string& directory, std::string_view component) {
    if (entry_exists(directory, component)) {
        return std::string(component);
    }
    const std::string upper = upper_cased_ascii(component);
    if (entry_exists(directory, upper)) {
        return upper;
    }
    DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
    if (stream == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (equal_ignoring_ascii_case(name, component) && (!best || name < *best)) {
            best = std::string(name);
        }
    }
    closedir(stream);
    return best;
}

std::string with_forward_slashes(std::string_view typed) {
    std::string path(typed);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// Rebuilds `typed` component by component; when `last_may_be_new`, a missing last component
// is taken as new_name says instead of giving up.
std::string resolve(std::string_view typed, bool last_may_be_new, NewName new_name) {
    std::string path;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < typed.size() && !is_separator(typed[end])) {
            ++end;
        }
        const std::string_view component = typed.substr(start, end - start);
        const bool last = end == typed.size();
        if (is_passed_through(component)) {
            path.append(component);
        } else if (std::optional<std::string> entry = find_entry(path, component)) {
            path += *entry;
        } else if (last && last_may_be_new) {
            path += new_name == NewName::as_typed ? std::string(component)
                                                  : upper_cased_ascii(component);
        } else {
            return with_forward_slashes(typed);
        }
        if (last) {
            return path;
        }
        path += '/';
        start = end + 1;
    }
}

} // namespace

std::string resolve_existing_name(std::string_view typed) {
    return resolve(typed, false, NewName::upper_cased);
}

std::string resolve_name_for_create(std::string_view typed, NewName new_name) {
    return resolve(typed, true, new_name);
}

std::string_view last_path_component(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace rezed
