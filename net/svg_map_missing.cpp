#include "net/svg_map.h"

namespace rezed {

bool map_available() {
    return false;
}

std::vector<std::string> map_formats() {
    return {};
}

std::optional<std::string> render_map(const std::string&, const std::string&, const std::string&,
                                      std::string& error) {
    error = "this rezed-net was built without Graphviz's library (libgvc), so it cannot draw "
            "a map; --dot writes the graph for the dot program";
    return std::nullopt;
}

} // namespace rezed
