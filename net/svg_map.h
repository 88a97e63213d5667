// The network's map as SVG, drawn by Graphviz's own library where the build has it.
#pragma once

#include <optional>
#include <string>

namespace rezed {

// Whether this build can draw the map (it was built with libgvc).
bool map_available();

// Lays out the dot text and renders it as SVG; nullopt with error set when
// it cannot (or when the build has no libgvc).
std::optional<std::string> render_svg(const std::string& dot, std::string& error);

} // namespace rezed
