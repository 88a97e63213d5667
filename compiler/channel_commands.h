// Handlers of the commands that describe the sixteen channels.
#pragma once

#include "compiler/compile_state.h"

namespace rezed {

// MODE channel text: the channel's baud rate and mode letters.
void mode_command(CompileState& state, const char* line);
// PARMS s|t|i n1 n2: user SSID, TX delay or infobox timeout.
void parms_command(CompileState& state, const char* line);
// TERMINAL channel: the channel's card runs the terminal program.
void terminal_command(CompileState& state, const char* line);
// AX25 channel: the channel's card runs the AX.25 program.
void ax25_command(CompileState& state, const char* line);

} // namespace rezed
