#include "compiler/command_table.h"

#include "compiler/channel_commands.h"
#include "compiler/link_command.h"
#include "compiler/reporters.h"
#include "compiler/station_commands.h"

namespace rezed {

// Searched from the top: an abbreviation selects the first keyword it begins,
// so this order is part of the language (S is SYSOP, M is MAIL, N is refused).
const std::array<CommandEntry, kCommandRows> command_table = {{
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

// Every line searches the table, and most rows differ from the word in their first letter, so
// the comparison stops at the first difference. The keyword's NUL never equals a letter of
// the word, so a keyword shorter than the word never matches.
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
    for (const CommandEntry& row : command_table) {
        if (row.keyword[0] == '\0' || keyword_begins_with(row.keyword, word)) {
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
