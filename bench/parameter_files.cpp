#include "bench/parameter_files.h"

#include <array>
#include <cstdio>

namespace rezed::bench {

namespace {

constexpr std::size_t kChannels = 15; // channels 1 to 15; the solomaster has no channel 0
constexpr int kPortLinks = 10;        // link rows to neighbours on a port
constexpr int kViaLinks = 5;          // rows via one of them: 15 rows, inside the 20 there are

constexpr std::array<const char*, 5> kBauds = {"1200", "9600", "2400", "300", "19200"};
constexpr std::array<const char*, 5> kModeLetters = {"d", "dt", "r", "", "zum"};
constexpr std::array<char, 7> kLinkParameters = {'#', '$', '-', '@', '!', '>', ')'};

// One line of the mix; i counts the lines of the body, so every value moves along. Every command
// comes in full and abbreviated, in either case, with blanks or tabs between the words, among
// comments, empty lines and links by port and via a neighbour.
std::string mixed_line(std::size_t i) {
    char line[96];
    const int ch = static_cast<int>(i % kChannels) + 1;
    const int link = static_cast<int>(i % kPortLinks);
    const int n = static_cast<int>(i);
    switch (i % 30) {
    case 0:
        std::snprintf(line, sizeof line, "* channel %d\n", ch);
        break;
    case 1:
        std::snprintf(line, sizeof line, "MODE %d %s %s\n", ch, kBauds[i % kBauds.size()],
                      kModeLetters[i % kModeLetters.size()]);
        break;
    case 2:
        std::snprintf(line, sizeof line, "PARMS s %d %d\n", ch, ch);
        break;
    case 3:
        std::snprintf(line, sizeof line, "PARMS t %d %d\n", 10 + n % 240, ch);
        break;
    case 4:
        std::snprintf(line, sizeof line, "TERMINAL %d\n", ch);
        break;
    case 5:
        std::snprintf(line, sizeof line, "AX25 %d\n", ch);
        break;
    case 6:
        std::snprintf(line, sizeof line, "LINKS %d qx1n%d-%d %c\n", link + 1, link, link + 1,
                      kLinkParameters[i % kLinkParameters.size()]);
        break;
    case 7:
        std::snprintf(line, sizeof line, "LINKS qx1n%d-%d qx2v%d\n", link % kViaLinks,
                      link % kViaLinks + 1, link % kViaLinks);
        break;
    case 8:
        std::snprintf(line, sizeof line, "SYSOP %d\n", n % 65536);
        break;
    case 9:
        std::snprintf(line, sizeof line, "MAIL qx1bbs-%d\n", n % 16);
        break;
    case 10:
        std::snprintf(line, sizeof line, "IO %d %d\n", n % 16, n % 2);
        break;
    case 11:
        std::snprintf(line, sizeof line, "PARMS i %d\n", 60 + n % 196);
        break;
    case 12:
        std::snprintf(line, sizeof line, "NOCOMPRESS\n");
        break;
    case 13:
        std::snprintf(line, sizeof line, "; the node at the water tower, line %d\n", n);
        break;
    case 14:
        std::snprintf(line, sizeof line, "\n");
        break;
    case 15:
        std::snprintf(line, sizeof line, "MYCALL qx1abc 0 15\n");
        break;
    case 16:
        std::snprintf(line, sizeof line, "SPEED %d\n", 4 * (n % 4 + 1));
        break;
    case 17:
        std::snprintf(line, sizeof line, "   mode %d 1200 d   ; abbreviated\n", ch);
        break;
    case 18:
        std::snprintf(line, sizeof line, "\tMo\t%d\t9600\tdt\t; between tabs\n", ch);
        break;
    case 19:
        std::snprintf(line, sizeof line, "l\t%d\tqx1n%d-%d\t$\n", link + 1, link, link + 1);
        break;
    case 20:
        std::snprintf(line, sizeof line, "term %d\n", ch);
        break;
    case 21:
        std::snprintf(line, sizeof line, "ax %d ; the link program\n", ch);
        break;
    case 22:
        std::snprintf(line, sizeof line, "par t %d %d\n", 25 + n % 100, ch);
        break;
    case 23:
        std::snprintf(line, sizeof line, "  \t* an indented comment\n");
        break;
    case 24:
        std::snprintf(line, sizeof line, "Sy %d\n", n % 10000);
        break;
    case 25:
        std::snprintf(line, sizeof line, "my QX1ABC 0 15\n");
        break;
    case 26:
        std::snprintf(line, sizeof line, "nocomp\n");
        break;
    case 27:
        std::snprintf(line, sizeof line, "i %d 1\n", n % 16);
        break;
    case 28:
        std::snprintf(line, sizeof line, "ma qx1bbs\n");
        break;
    default:
        std::snprintf(line, sizeof line, "sp 8 ; MHz\n");
        break;
    }
    return line;
}

// Each reports exactly one error, whatever came before it.
constexpr std::array<const char*, 12> kErrorLines = {
    "SPEED 10\n", "MODE 16 1200\n", "SYSOP x\n",    "FOO\n",  "NOC\n",         "LINKS 16 qx2def\n",
    "IO 3 2\n",   "PARMS i 59\n",   "TERMINAL 0\n", "MAIL\n", "PARMS x 1 2\n", "MODE 2 dr\n",
};

} // namespace

// The node's call and its neighbours first, as an operator writes them, so that every later
// line finds the rows it routes via.
std::string mixed_head() {
    std::string head = "SOLO\nMYCALL qx1abc 0 15\n";
    char line[64];
    for (int link = 0; link < kPortLinks; ++link) {
        std::snprintf(line, sizeof line, "LINKS %d qx1n%d-%d\n", link + 1, link, link + 1);
        head += line;
    }
    return head;
}

std::string mixed_parameter_file(std::size_t lines) {
    std::string text = mixed_head();
    const std::size_t head_lines = static_cast<std::size_t>(kPortLinks) + 2;
    for (std::size_t i = 0; i + head_lines + 1 < lines; ++i) {
        text += mixed_line(i);
    }
    text += "END\n";
    return text;
}

std::string error_parameter_file(std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += kErrorLines[i % kErrorLines.size()];
    }
    return text;
}

} // namespace rezed::bench
