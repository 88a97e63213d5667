// The texts of an SVG map as Graphviz writes them, with the box each one takes, so that a test
// can tell whether two labels sit on top of each other; and the titles and tooltips it holds.
#pragma once

#include <string>
#include <vector>

namespace rezed::test {

struct SvgText {
    std::string text;  // with each character entity counted as one character
    double left, right, top, bottom;
    bool in_node;      // inside a vertex's group, not an edge's or the graph's
};

// Every <text> element: its box from its position, anchor and font size, each character taken
// as wide as a Helvetica capital, so that the estimate errs towards overlapping.
std::vector<SvgText> svg_texts(const std::string& svg);

// Whether two boxes share more than a hair (a quarter point) of area.
bool overlap(const SvgText& a, const SvgText& b);

// The contents of every <title> element and every xlink:title attribute.
std::vector<std::string> svg_titles(const std::string& svg);

} // namespace rezed::test
