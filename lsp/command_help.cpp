/*
 * Answers questions about command keywords from a fixed help table and from the compiler's own
 * command selection. The help lookup goes by full keyword, while the shortest word is found by
 * trying prefixes on select_command, so that answer follows the command table.
 */
#include "lsp/command_help.h"


namespace rezed::lsp {

namespace {

// The texts of the operator's manual page, shortened; the order is command_table's.
constexpr CommandHelp kCommandHelp[] = {
    {"SYSOP", "SYSOP number", "The sysop number, 0 to 65535."},
    {"LINKS", "LINKS way call[-ssid] [parameter]",
     "A link to a neighbour station, reached on a port (0 to 15) or via a station already in "
     "the table; the parameter is one of $ # @ - ! > ). At most 20 links (19 without SOLO)."},
    {"PARMS", "PARMS s ssid channel | PARMS t delay channel | PARMS i minutes",
     "A channel's user SSID (within the node's SSID range), a channel's TX delay (0 to 255), "
     "or the infobox timeout (0 for none, otherwise 60 to 255)."},
    {"MAIL", "MAIL call[-ssid]", "The call of the mailbox (BBS)."},
    {"MODE", "MODE channel rate [letters]",
     "Defines a channel (0 to 15; 1 to 15 with SOLO): its baud rate and mode letters d r t z u "
     "m, and with SOLO also s y c. At least one channel is required."},
    {"MYCALL", "MYCALL call [low [high]]",
     "The node's call sign and its range of SSIDs (0 to 15). Without MYCALL the call is taken "
     "from the parameter file's name."},
    {"IO", "IO bit value", "Sets (1) or clears (0) one of the sixteen binary outputs, bit 0 to 15."},
    {"END", "END", "The end of the parameter file: nothing after this line is read."},
    {"SOLO", "SOLO",
     "Use the solomaster variant of the master program (channels 1 to 15, sync, auto sysop and "
     "auto CRC modes). Must be the first command."},
    {"SPEED", "SPEED mhz", "Master clock: 4, 8, 12 or 16 MHz. Required."},
    {"NOCOM", "NOCOMPRESS",
     "N to NOCOM are refused with \"syntax error\": NOCOMPRESS needs at least six letters."},
    {"NOCOMPRESS", "NOCOMPRESS", "Switch compression off."},
    {"TERMINAL", "TERMINAL channel",
     "The channel's card (1 to 15) runs the terminal (TNC emulation) program."},
    {"AX25", "AX25 channel", "The channel's card (1 to 15) runs the AX25 program."},
};

} // namespace

const CommandHelp* command_help(std::string_view keyword) {
    // The comparison is exact and minds case, so a keyword has to be passed as the table spells
    // it, not as an operator typed or shortened it.
    for (const CommandHelp& help : kCommandHelp) {
        if (keyword == help.keyword) {
            return &help;
        }
    }
    return nullptr;
}

std::string shortest_word(std::string_view keyword) {
    // Prefixes grow by one letter until one selects the wanted row. For NOCOMPRESS the prefixes N
    // to NOCOM select the guard row, so the first match is NOCOMP at length 6.
    for (std::size_t length = 1; length <= keyword.size(); ++length) {
        // The copy ends in a null character, which a prefix view into the keyword lacks and a C
        // string needs.
        const std::string word(keyword.substr(0, length));
        const char* text = word.c_str();
        if (std::string_view(select_command(text).keyword) == keyword) {
            return word;
        }
    }
    return "";
}

bool is_written_command(const CommandEntry& row) {
    // The fallback row is known by its empty keyword, the guard row by its handler, since the
    // guard row does have a keyword and a help text.
    return row.keyword[0] != '\0' && row.handler != static_cast<CommandHandler>(syntax_error);
}

} // namespace rezed::lsp
