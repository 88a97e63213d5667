#include "bench/parameter_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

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

// A line's own generator (splitmix64), seeded by the file's seed and the line's number: any line
// can be made without the ones before it, and no two lines share a sequence.
class LineRandom {
  public:
    LineRandom(std::uint64_t seed, std::size_t line)
        : state_(seed ^ (static_cast<std::uint64_t>(line) * 0xD1B54A32D192ED03u)) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool one_in(int n) { return below(n) == 0; }

  private:
    std::uint64_t state_;
};

// A command word, and how far it can be shortened before a row above it takes the word.
struct CommandWord {
    const char* keyword;
    int shortest;
};
constexpr CommandWord kSysop{"SYSOP", 1};
constexpr CommandWord kLinks{"LINKS", 1};
constexpr CommandWord kParms{"PARMS", 1};
constexpr CommandWord kMail{"MAIL", 1};
constexpr CommandWord kMode{"MODE", 2};
constexpr CommandWord kMycall{"MYCALL", 2};
constexpr CommandWord kIo{"IO", 1};
constexpr CommandWord kSpeed{"SPEED", 2};
constexpr CommandWord kNocompress{"NOCOMPRESS", 6};
constexpr CommandWord kTerminal{"TERMINAL", 1};
constexpr CommandWord kAx25{"AX25", 1}; // the word is AX: the 25 is only ever typed behind it

constexpr std::array<const char*, 9> kAnyBauds = {"300",   "1200",  "2400",  "4800",  "9600",
                                                  "19200", "38400", "57600", "115200"};
constexpr std::string_view kAllModeLetters = "ysmucdtrz"; // the solomaster takes every one
constexpr std::array<const char*, 6> kGaps = {" ", "\t", "  ", " \t", "\t ", "   "};

char any_case(LineRandom& random, char c) {
    if (c >= 'A' && c <= 'Z' && random.one_in(2)) {
        return static_cast<char>(c - 'A' + 'a');
    }
    if (c >= 'a' && c <= 'z' && random.one_in(2)) {
        return static_cast<char>(c - 'a' + 'A');
    }
    return c;
}

void append_any_case(LineRandom& random, std::string& line, std::string_view text) {
    for (const char c : text) {
        line += any_case(random, c);
    }
}

void append_gap(LineRandom& random, std::string& line) {
    line += kGaps[static_cast<std::size_t>(random.below(static_cast<int>(kGaps.size())))];
}

// Most lines start at the margin; some are indented.
void append_indent(LineRandom& random, std::string& line) {
    if (random.one_in(5)) {
        append_gap(random, line);
    }
}

// The command word shortened to any length the language allows, in mixed case.
void append_command(LineRandom& random, std::string& line, const CommandWord& word) {
    append_indent(random, line);
    const std::string_view keyword = word.keyword;
    const std::size_t letters = keyword.find_first_of("0123456789") == std::string_view::npos
                                    ? keyword.size()
                                    : keyword.find_first_of("0123456789");
    const auto length =
        static_cast<std::size_t>(random.between(word.shortest, static_cast<int>(letters)));
    append_any_case(random, line, keyword.substr(0, length));
    if (length == letters && length < keyword.size() && random.one_in(2)) {
        line += keyword.substr(length);
    }
}

void append_argument(LineRandom& random, std::string& line, std::string_view text) {
    append_gap(random, line);
    append_any_case(random, line, text);
}

void append_number(LineRandom& random, std::string& line, int value) {
    append_argument(random, line, std::to_string(value));
}

// A comment behind the arguments, where the command ends its arguments at one.
void append_trailing_comment(LineRandom& random, std::string& line) {
    if (random.one_in(3)) {
        append_gap(random, line);
        line += random.one_in(2) ? "; as the operator noted" : "* checked";
    }
}

std::string neighbour(int link) {
    return "qx1n" + std::to_string(link) + "-" + std::to_string(link + 1);
}

void append_link_parameter(LineRandom& random, std::string& line) {
    const int pick = random.below(static_cast<int>(kLinkParameters.size()) + 1);
    if (pick < static_cast<int>(kLinkParameters.size())) {
        append_argument(random, line,
                        std::string(1, kLinkParameters[static_cast<std::size_t>(pick)]));
    }
}

// Link rows stay within the table: the neighbours on ports are the ten of the head, each on its
// own port, and the stations reached via one of the first five are five more, 15 rows of 20.
void append_links(LineRandom& random, std::string& line) {
    append_command(random, line, kLinks);
    if (random.one_in(2)) {
        const int link = random.below(kPortLinks);
        append_number(random, line, link + 1);
        append_argument(random, line, neighbour(link));
    } else {
        const int via = random.below(kViaLinks);
        append_argument(random, line, neighbour(via));
        append_argument(random, line, "qx2v" + std::to_string(via));
    }
    append_link_parameter(random, line);
}

void append_mode(LineRandom& random, std::string& line) {
    append_command(random, line, kMode);
    append_number(random, line, random.between(1, static_cast<int>(kChannels)));
    append_argument(
        random, line,
        kAnyBauds[static_cast<std::size_t>(random.below(static_cast<int>(kAnyBauds.size())))]);
    std::string letters;
    for (const char letter : kAllModeLetters) {
        if (random.one_in(4)) {
            letters += letter;
        }
    }
    if (!letters.empty()) {
        append_argument(random, line, letters);
    }
    append_trailing_comment(random, line);
}

void append_parms(LineRandom& random, std::string& line) {
    append_command(random, line, kParms);
    const int channel = random.between(1, static_cast<int>(kChannels));
    switch (random.below(3)) {
    case 0: // a user SSID inside MYCALL's range 0 to 15
        append_argument(random, line, "s");
        append_number(random, line, random.between(0, 15));
        append_number(random, line, channel);
        break;
    case 1: // a TX delay
        append_argument(random, line, "t");
        append_number(random, line, random.between(0, 255));
        append_number(random, line, channel);
        break;
    default: // the infobox timeout in minutes
        append_argument(random, line, "i");
        append_number(random, line, random.between(60, 255));
        break;
    }
}

void append_comment(LineRandom& random, std::string& line) {
    append_indent(random, line);
    line += random.one_in(2) ? '*' : ';';
    line += " the node at the water tower, channel ";
    line += std::to_string(random.between(1, static_cast<int>(kChannels)));
}

std::string random_line(std::uint64_t seed, std::size_t number) {
    LineRandom random(seed, number);
    std::string line;
    switch (random.below(16)) {
    case 0:
        append_comment(random, line);
        break;
    case 1: // empty, or blanks only
        if (random.one_in(2)) {
            append_gap(random, line);
        }
        break;
    case 2:
    case 3:
        append_mode(random, line);
        break;
    case 4:
    case 5:
        append_parms(random, line);
        break;
    case 6:
        append_command(random, line, kTerminal);
        append_number(random, line, random.between(1, static_cast<int>(kChannels)));
        break;
    case 7:
        append_command(random, line, kAx25);
        append_number(random, line, random.between(1, static_cast<int>(kChannels)));
        append_trailing_comment(random, line);
        break;
    case 8:
    case 9:
    case 10:
        append_links(random, line);
        break;
    case 11:
        append_command(random, line, kSysop);
        append_number(random, line, random.between(0, 65535));
        break;
    case 12:
        append_command(random, line, kMail);
        append_argument(random, line,
                        random.one_in(3) ? std::string("qx1bbs")
                                         : "qx1bbs-" + std::to_string(random.between(0, 15)));
        break;
    case 13:
        append_command(random, line, kIo);
        append_number(random, line, random.between(0, 15));
        append_number(random, line, random.between(0, 1));
        break;
    case 14:
        if (random.one_in(2)) {
            append_command(random, line, kNocompress);
        } else {
            append_command(random, line, kMycall);
            append_argument(random, line, "qx1abc");
            append_number(random, line, 0);
            append_number(random, line, 15);
        }
        break;
    default:
        append_command(random, line, kSpeed);
        append_number(random, line, 4 * random.between(1, 4));
        append_trailing_comment(random, line);
        break;
    }
    line += '\n';
    return line;
}

// One line of each kind that random_line draws, in the same shares, each written the one plain
// way: the word in full and upper case, one blank between the words, the same values.
constexpr std::array<const char*, 16> kPlainLines = {
    "* the node at the water tower\n", "\n", "MODE 3 1200\n", "MODE 5 9600 d\n",
    "PARMS T 100 3\n", "PARMS I 150\n", "TERMINAL 3\n", "AX25 4\n",
    "LINKS 1 qx1n0-1\n", "LINKS 2 qx1n1-2 @\n", "LINKS 3 qx1n2-3\n", "SYSOP 12345\n",
    "MAIL qx1bbs-2\n", "IO 7 1\n", "NOCOMPRESS\n", "SPEED 8\n",
};

// The kind of plain line that body line `number` draws.
std::size_t plain_kind(std::uint64_t seed, std::size_t number) {
    LineRandom random(seed, number);
    return static_cast<std::size_t>(random.below(static_cast<int>(kPlainLines.size())));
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

std::string shuffled_parameter_file(std::size_t lines, std::uint64_t seed) {
    const std::string head = mixed_head();
    const std::string whole = mixed_parameter_file(lines);
    constexpr std::string_view kEnd = "END\n";
    const std::string_view body =
        std::string_view(whole).substr(head.size(), whole.size() - head.size() - kEnd.size());
    std::vector<std::string_view> body_lines;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t end = body.find('\n', at) + 1;
        body_lines.push_back(body.substr(at, end - at));
        at = end;
    }
    // Fisher and Yates, drawing each swap from the generator of the line it places.
    for (std::size_t i = body_lines.size(); i > 1; --i) {
        LineRandom random(seed, i);
        std::swap(body_lines[i - 1], body_lines[random.next() % i]);
    }
    std::string text = head;
    text.reserve(whole.size());
    for (const std::string_view line : body_lines) {
        text += line;
    }
    text += kEnd;
    return text;
}

std::string random_parameter_file(std::size_t lines, std::uint64_t seed) {
    std::string text = mixed_head();
    const std::size_t head_lines = static_cast<std::size_t>(kPortLinks) + 2;
    for (std::size_t i = 0; i + head_lines + 1 < lines; ++i) {
        text += random_line(seed, i);
    }
    text += "END\n";
    return text;
}

std::string plain_parameter_file(std::size_t lines, std::uint64_t seed, bool grouped) {
    const std::size_t head_lines = static_cast<std::size_t>(kPortLinks) + 2;
    std::vector<std::size_t> kinds;
    for (std::size_t i = 0; i + head_lines + 1 < lines; ++i) {
        kinds.push_back(plain_kind(seed, i));
    }
    if (grouped) {
        std::sort(kinds.begin(), kinds.end());
    }
    std::string text = mixed_head();
    for (const std::size_t kind : kinds) {
        text += kPlainLines[kind];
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
