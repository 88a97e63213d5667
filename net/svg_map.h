// The network's map drawn by Graphviz's own library where the build has it:
// SVG, PNG or PDF.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rezed {

// Whether this build can draw the map (it was built with libgvc).
bool map_available();

// The formats of svg, png and pdf that the library found at run time renders, in that order.
std::vector<std::string> map_formats();

// Lays out the dot text with layout and renders it in format; nullopt with
// error set when it cannot (or when the build has no libgvc).
std::optional<std::string> render_map(const std::string& dot, const std::string& layout,
                                      const std::string& format, std::string& error);

} // namespace rezed
