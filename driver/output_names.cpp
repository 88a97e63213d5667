#include "driver/output_names.h"

#include "platform/ascii.h"

#include <sys/stat.h>

namespace rezed {

namespace {

constexpr std::string_view kListExtension = ".LST";

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Splits path before its last component; the directory part keeps its '/'.
std::pair<std::string, std::string> split_last_component(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// A derived name is the upper-cased text's, as every name the run shows: its directories stay
// as typed, to be found as typed, and its own name is upper-cased.
std::string derived_name(std::string_view typed, std::string_view extension) {
    std::string name = with_extension_at_first_dot(typed, extension);
    const std::size_t last = name.find_last_of("/\\");
    const std::size_t start = last == std::string::npos ? 0 : last + 1;
    return name.substr(0, start) + upper_cased_ascii(std::string_view(name).substr(start));
}

} // namespace

std::string with_extension_at_first_dot(std::string_view name, std::string_view extension) {
    const std::size_t first_other = name.find_first_not_of('.');
    const std::size_t dot = first_other == std::string_view::npos ? std::string_view::npos
                                                                  : name.find('.', first_other);
    std::string result(name.substr(0, dot));
    result += extension;
    return result;
}

std::string binary_output_name(std::string_view parameter_name, const char* output_argument,
                               std::string_view extension) {
    if (output_argument != nullptr) {
        return output_argument;
    }
    return derived_name(parameter_name, extension);
}

std::string list_file_name(std::string_view parameter_name, const char* output_argument) {
    return derived_name(output_argument != nullptr ? std::string_view(output_argument)
                                                   : parameter_name,
                        kListExtension);
}

bool names_same_file(const std::string& a, const std::string& b) {
    struct stat status_a;
    struct stat status_b;
    const bool a_exists = stat(a.c_str(), &status_a) == 0;
    const bool b_exists = stat(b.c_str(), &status_b) == 0;
    if (a_exists || b_exists) {
        return a_exists && b_exists && same_inode(status_a, status_b);
    }
    // Neither is there yet: both would be created as the same entry when
    // their directories are one and their last components agree.
    const auto [directory_a, last_a] = split_last_component(a);
    const auto [directory_b, last_b] = split_last_component(b);
    if (last_a != last_b) {
        return false;
    }
    struct stat directory_status_a;
    struct stat directory_status_b;
    if (stat(directory_a.c_str(), &directory_status_a) == 0 &&
        stat(directory_b.c_str(), &directory_status_b) == 0) {
        return same_inode(directory_status_a, directory_status_b);
    }
    return a == b;
}

} // namespace rezed
