// What each command of the parameter language does, for the editor's hover and completion:
// one row per keyword of the command table.
#pragma once

#include "compiler/command_table.h"

#include <string>
#include <string_view>

namespace rezed::lsp {

struct CommandHelp {
    const char* keyword;  // as in command_table
    const char* synopsis; // the command with its arguments
    const char* summary;  // what it does, one sentence
};

// The help of a command row's keyword; nullptr for the fallback row.
const CommandHelp* command_help(std::string_view keyword);

// The shortest word that selects the row with this keyword, as command_table orders them
// ("S" for SYSOP, "NOCOMP" for NOCOMPRESS); "" when no word does.
std::string shortest_word(std::string_view keyword);

// Whether the row is one an operator writes: not the guard row that refuses N to NOCOM and
// not the fallback row.
bool is_written_command(const CommandEntry& row);

} // namespace rezed::lsp
