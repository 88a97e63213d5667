#include "driver/output_names.h"

#include "platform/ascii.h"

namespace rezed {

namespace {

// Where the last component of name starts.
std::size_t last_component_start(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

} // namespace

std::string with_extension_of_last_component(std::string_view name, std::string_view extension) {
    const std::size_t first_other = name.find_first_not_of('.', last_component_start(name));
    const std::size_t dot = name.rfind('.');
    const bool cuts =
        first_other != std::string_view::npos && dot != std::string_view::npos && dot > first_other;
    std::string result(name.substr(0, cuts ? dot : name.size()));
    result += extension;
    return result;
}

std::string derived_output_name(std::string_view typed, std::string_view extension) {
    std::string name = with_extension_of_last_component(typed, extension);
    const std::size_t start = last_component_start(name);
    return name.substr(0, start) + upper_cased_ascii(std::string_view(name).substr(start));
}

std::string binary_output_name(std::string_view parameter_name, const char* output_argument,
                               std::string_view extension) {
    if (output_argument != nullptr) {
        return output_argument;
    }
    return derived_output_name(parameter_name, extension);
}

std::string list_file_name(std::string_view parameter_name, const char* output_argument) {
    return derived_output_name(output_argument != nullptr ? std::string_view(output_argument)
                                                          : parameter_name,
                               kListExtension);
}

} // namespace rezed
