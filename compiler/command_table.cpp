#include "compiler/command_table.h"

#include "compiler/channel_commands.h"
#include "compiler/link_command.h"
#include "compiler/reporters.h"
#include "compiler/station_commands.h"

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

// The named rows whose keyword begins with one letter, in table order.
struct LetterRows {
    std::size_t count = 0;
    std::array<std::size_t, kCommandRows> rows{};
};

// Derived from the table when the program is built, so that a line tries only the rows of its
// first letter (three at most) and the table stays the one place that orders the keywords.
constexpr std::array<LetterRows, kLetters> rows_by_first_letter = [] {
    std::array<LetterRows, kLetters> index{};
    for (std::size_t row = 0; command_table[row].keyword[0] != '\0'; ++row) {
        LetterRows& letter = index[static_cast<std::size_t>(command_table[row].keyword[0] - 'A')];
        letter.rows[letter.count++] = row;
    }
    return index;
}();

// The keyword's NUL never equals a letter of the word, so a keyword shorter than the word
// never matches.
bool keyword_begins_with(const char* keyword, std::string_view word) {
    for (const char c : word) {
        if (*keyword++ != c) {
            return false;
        }
    }
    return true;
}

} // namespace

const CommandEntry& select_command(std::string_view word) {
    // Every keyword begins with the empty word, so it selects row 1.
    if (word.empty()) {
        return command_table.front();
    }
    if (word[0] < 'A' || word[0] > 'Z') {
        return command_table.back();
    }
    const LetterRows& letter = rows_by_first_letter[static_cast<std::size_t>(word[0] - 'A')];
    for (std::size_t i = 0; i < letter.count; ++i) {
        const CommandEntry& row = command_table[letter.rows[i]];
        if (keyword_begins_with(row.keyword + 1, word.substr(1))) {
            return row;
        }
    }
    return command_table.back();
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
