#include "tests/support/svg_texts.h"

#include <algorithm>
#include <regex>

namespace rezed::test {

namespace {

// Helvetica's capitals and digits are about 0.67 and 0.56 of the font size wide; lower case
// and blanks less. 0.62 of the size for every character keeps the estimate on the wide side
// for the calls and rates of the map.
constexpr double kCharacterWidth = 0.62;
constexpr double kAscent = 0.75;
constexpr double kDescent = 0.2;
constexpr double kHair = 0.25;

// Characters, not bytes: an entity or a UTF-8 sequence is one.
std::size_t shown_length(const std::string& text) {
    const std::string plain = std::regex_replace(text, std::regex("&#?[0-9A-Za-z]+;"), "_");
    return static_cast<std::size_t>(std::count_if(plain.begin(), plain.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

std::vector<SvgText> svg_texts(const std::string& svg) {
    static const std::regex text(
        "<text text-anchor=\"(start|middle|end)\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*"
        "font-size=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
    static const std::regex group("<g id=\"[^\"]*\" class=\"(node|edge|graph|cluster)\">");
    std::vector<SvgText> texts;
    // The class of the group each text stands in: the last group opened before it.
    std::vector<std::pair<std::size_t, bool>> groups;
    for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group); g != std::sregex_iterator();
         ++g) {
        groups.emplace_back(static_cast<std::size_t>(g->position()), (*g)[1] == "node");
    }
    for (auto t = std::sregex_iterator(svg.begin(), svg.end(), text); t != std::sregex_iterator();
         ++t) {
        const double x = std::stod((*t)[2]);
        const double y = std::stod((*t)[3]);
        const double size = std::stod((*t)[4]);
        const double width = kCharacterWidth * size * static_cast<double>(shown_length((*t)[5]));
        const std::string anchor = (*t)[1];
        const double left = anchor == "start" ? x : anchor == "middle" ? x - width / 2 : x - width;
        bool in_node = false;
        for (const auto& [at, node] : groups) {
            if (at < static_cast<std::size_t>(t->position())) {
                in_node = node;
            }
        }
        texts.push_back(
            SvgText{(*t)[5], left, left + width, y - kAscent * size, y + kDescent * size, in_node});
    }
    return texts;
}

bool overlap(const SvgText& a, const SvgText& b) {
    return a.left + kHair < b.right && b.left + kHair < a.right && a.top + kHair < b.bottom &&
           b.top + kHair < a.bottom;
}

std::vector<std::string> svg_titles(const std::string& svg) {
    static const std::regex title("<title>([^<]*)</title>|xlink:title=\"([^\"]*)\"");
    std::vector<std::string> titles;
    for (auto t = std::sregex_iterator(svg.begin(), svg.end(), title); t != std::sregex_iterator();
         ++t) {
        titles.push_back((*t)[1].matched ? (*t)[1].str() : (*t)[2].str());
    }
    return titles;
}

} // namespace rezed::test
