// Handler of the command that fills the link table.
#pragma once

#include "compiler/compile_state.h"

namespace rezed {

// LINKS way call[-ssid] [parameter]: enters or updates a link row.
void links_command(CompileState& state, const char* line);

} // namespace rezed
