#include "platform/dos_names.h"

#include "platform/ascii.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <vector>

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

std::string with_forward_slashes(std::string_view typed) {
    std::string path(typed);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// A name of few letters has few case variants: in a large directory, looking for each of them
// costs less than reading every entry. Here a directory of 2 * 10^4 files took 8 ms to read, and
// the 256 variants of a name of eight letters 0.4 ms to look for.
constexpr std::size_t kMostLettersLookedFor = 8;
// The bytes of a directory (its size as the file system gives it) that take about as long to
// read as looking for one name that is not there.
constexpr off_t kDirectoryBytesPerLook = 64;

std::vector<std::size_t> letter_places(std::string_view name) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (is_letter(name[i])) {
            places.push_back(i);
        }
    }
    return places;
}

// Whether the case variants of a name with `letters` letters are looked for one by one rather
// than the directory read.
bool looks_for_variants(const std::string& directory, std::size_t letters) {
    if (letters > kMostLettersLookedFor) {
        return false;
    }
    struct stat info;
    return stat(directory.empty() ? "." : directory.c_str(), &info) == 0 &&
           info.st_size > (off_t{1} << letters) * kDirectoryBytesPerLook;
}

// The smallest case variant of component that exists in directory, looked for in byte order
// (an upper-case letter sorts before its lower case, and an earlier letter counts more).
std::optional<std::string> look_for_variants(const std::string& directory,
                                             std::string_view component,
                                             const std::vector<std::size_t>& letters) {
    std::string variant(component);
    for (std::uint32_t lower = 0; lower < (std::uint32_t{1} << letters.size()); ++lower) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char c = component[letters[i]];
            const bool is_lower = ((lower >> (letters.size() - 1 - i)) & 1) != 0;
            variant[letters[i]] = is_lower ? to_lower_ascii(c) : to_upper_ascii(c);
        }
        if (entry_exists(directory, variant)) {
            return variant;
        }
    }
    return std::nullopt;
}

} // namespace

const NameLookups::Listing* NameLookups::read_listing(const std::string& directory) const {
    for (const Listing& listing : listings_) {
        if (listing.directory == directory) {
            return &listing;
        }
    }
    return nullptr;
}

const NameLookups::Listing& NameLookups::listing_of(const std::string& directory) {
    if (const Listing* read = read_listing(directory)) {
        return *read;
    }
    Listing& listing = listings_.emplace_back();
    listing.directory = directory;
    DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
    if (stream == nullptr) {
        return listing;
    }
    while (const dirent* entry = readdir(stream)) {
        listing.names.append(entry->d_name);
        listing.names += '\0';
    }
    closedir(stream);
    return listing;
}

std::optional<std::string> NameLookups::find_entry(const std::string& directory,
                                                   std::string_view component) {
    if (entry_exists(directory, component)) {
        return std::string(component);
    }
    const std::string upper = upper_cased_ascii(component);
    if (upper != component && entry_exists(directory, upper)) {
        return upper;
    }
    if (const std::vector<std::size_t> letters = letter_places(component);
        read_listing(directory) == nullptr && looks_for_variants(directory, letters.size())) {
        return look_for_variants(directory, component, letters);
    }
    const Listing& listing = listing_of(directory);
    std::optional<std::string> best;
    for (std::size_t at = 0; at < listing.names.size();) {
        const std::string_view name(listing.names.c_str() + at);
        if (equal_ignoring_ascii_case(name, component) && (!best || name < *best)) {
            best = std::string(name);
        }
        at += name.size() + 1;
    }
    return best;
}

std::string NameLookups::resolve(std::string_view typed, bool last_may_be_new, NewName new_name) {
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

std::string NameLookups::resolve_existing_name(std::string_view typed) {
    return resolve(typed, false, NewName::upper_cased);
}

std::string NameLookups::resolve_name_for_create(std::string_view typed, NewName new_name) {
    return resolve(typed, true, new_name);
}

std::string resolve_existing_name(std::string_view typed) {
    return NameLookups().resolve_existing_name(typed);
}

std::string resolve_name_for_create(std::string_view typed, NewName new_name) {
    return NameLookups().resolve_name_for_create(typed, new_name);
}

std::string_view last_path_component(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace rezed
