#include "compiler/channel_commands.h"

namespace rezed {

// The channel commands are recognised but do not write yet.
void mode_command(CompileState&, const char*) {}
void parms_command(CompileState&, const char*) {}
void terminal_command(CompileState&, const char*) {}
void ax25_command(CompileState&, const char*) {}

} // namespace rezed
