#include "compiler/command_table.h"

#include "compiler/channel_commands.h"
#include "compiler/link_command.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/station_commands.h"

#include <cstdint>
#include <string_view>

namespace rezed {

// Searched from the top: an abbreviation selects the first keyword it begins,
// so this order is part of the language (S is SYSOP, M is MAIL, N is refused).
constexpr std::array<CommandEntry, kCommandRows> command_table = {{
    {"SYSOP", sysop_command},
    {"LINKS", links_command},
    {"PARMS", parms_command},
    {"MAIL", mail_command},
    {"MODE", mode_command},
    {"MYCALL", mycall_command},
    {"IO", io_command},
    {"END", end_command},
    {"SOLO", solo_command},
    {"SPEED", speed_command},
    {"NOCOM", syntax_error},
    {"NOCOMPRESS", nocompress_command},
    {"TERMINAL", terminal_command},
    {"AX25", ax25_command},
    {"", invalid_command},
}};

namespace {

constexpr std::size_t kLetters = 26;
constexpr std::uint8_t kNoNode = 0; // the empty word's node is never a letter's next node

// Every word that begins a keyword, as a tree of letters derived from command_table when the
// program is built: node 0 is the empty word, and following a letter from a node gives the node
// of the word one letter longer. Each node holds the row that its word selects: the first row
// in table order whose keyword begins with the word, since the rows are entered in that order.
// A word without a node begins no keyword and selects the fallback row. The command table stays
// the one place that orders the keywords; a line only follows one letter after the other.
struct PrefixNode {
    std::array<std::uint8_t, kLetters> next{};
    std::uint8_t row = 0;
};

// Letters are folded here, so the tree needs no case: A and a give 0, Z and z give 25, every
// other byte kLetters.
constexpr std::array<std::uint8_t, 256> letter_number = [] {
    std::array<std::uint8_t, 256> numbers{};
    for (std::size_t c = 0; c < numbers.size(); ++c) {
        const char upper = to_upper_ascii(static_cast<char>(c));
        numbers[c] = static_cast<std::uint8_t>(upper >= 'A' && upper <= 'Z' ? upper - 'A' : kLetters);
    }
    return numbers;
}();

constexpr std::size_t kPrefixNodes = [] {
    std::size_t nodes = 1;
    for (const CommandEntry& row : command_table) {
        nodes += std::string_view(row.keyword).size();
    }
    return nodes;
}();

constexpr std::array<PrefixNode, kPrefixNodes> prefix_tree = [] {
    std::array<PrefixNode, kPrefixNodes> tree{};
    std::size_t used = 1;
    for (std::size_t row = 0; command_table[row].keyword[0] != '\0'; ++row) {
        std::size_t node = 0;
        // A word holds letters only, so AX25 is reached as AX and no further.
        for (const char* letter = command_table[row].keyword; is_letter(*letter); ++letter) {
            std::uint8_t& next = tree[node].next[static_cast<std::size_t>(*letter - 'A')];
            if (next == kNoNode) {
                next = static_cast<std::uint8_t>(used++);
                tree[next].row = static_cast<std::uint8_t>(row);
            }
            node = next;
        }
    }
    return tree;
}();

} // namespace

const CommandEntry& select_command(const char* text) {
    std::size_t node = 0;
    for (std::size_t i = 0; i < kCommandWordMax; ++i) {
        const std::size_t letter = letter_number[static_cast<unsigned char>(text[i])];
        if (letter == kLetters) {
            break; // the word ends at the first character that is not a letter
        }
        node = prefix_tree[node].next[letter];
        if (node == kNoNode) {
            return command_table.back();
        }
    }
    return command_table[prefix_tree[node].row];
}

void end_command(CompileState& state, const char*) {
    state.end_seen = true;
}

void invalid_command(CompileState& state, const char*) {
    line_error(state, "invalid command");
}

void syntax_error(CompileState& state, const char*) {
    syntax_error(state);
}

} // namespace rezed
