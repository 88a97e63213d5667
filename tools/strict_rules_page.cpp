// Writes the manual page's list of the strict rules from the compiler's table, so that the page
// and the warnings never tell two stories. Without an argument the list goes to standard output;
// with the path of rezed.1 it replaces the list between the page's two marks.

#include "compiler/strict_rules.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kBegin =
    ".\\\" The strict rules, written by the rezed_manual_strict_rules target from the compiler's table.\n";
constexpr std::string_view kEnd = ".\\\" End of the strict rules.\n";

// Text for roff: backslashes doubled, a conversion of the warning's format as an italic word.
std::string roff(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c == '%') {
            const bool number = text.substr(i).starts_with("%lld");
            out += number ? "\\fIn\\fP" : "\\fIword\\fP";
            i += number ? 3 : 1;
        } else {
            out += c;
        }
    }
    return out;
}

std::string rules_section() {
    std::string out(kBegin);
    for (const rezed::StrictRule& rule : rezed::kStrictRules) {
        out += ".TP\n.B " + roff(rule.name) + "\n";
        out += "(" + roff(rule.commands) + ") When " + roff(rule.when) + ".\n";
        out += ".br\nWarning: \\(lq" + roff(rule.text) + "\\(rq\n";
        out += ".br\nThe node gets " + roff(rule.gets) + ".\n";
    }
    return out + std::string(kEnd);
}

} // namespace

int main(int argc, char** argv) {
    const std::string section = rules_section();
    if (argc < 2) {
        std::fputs(section.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    std::string text = page.str();
    const std::size_t begin = text.find(kBegin);
    const std::size_t end = text.find(kEnd);
    if (!in || begin == std::string::npos || end == std::string::npos || end < begin) {
        std::fprintf(stderr, "strict_rules_page: %s has no list between the two marks\n", argv[1]);
        return 1;
    }
    text.replace(begin, end + kEnd.size() - begin, section);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
