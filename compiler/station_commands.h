// Handlers of the commands that set the node as a whole.
#pragma once

#include "compiler/compile_state.h"

namespace rezed {

// SOLO: selects the solomaster; must be the first command of the file.
void solo_command(CompileState& state, const char* line);
// SPEED mhz: the master clock, 4, 8, 12 or 16 MHz.
void speed_command(CompileState& state, const char* line);
// MYCALL call [low [high]]: the node's call and its SSID range.
void mycall_command(CompileState& state, const char* line);
// MAIL call[-ssid]: the mailbox's call.
void mail_command(CompileState& state, const char* line);
// SYSOP number: the sysop number, 0 to 65535.
void sysop_command(CompileState& state, const char* line);
// IO bit value: sets or clears one of the sixteen binary outputs.
void io_command(CompileState& state, const char* line);
// NOCOMPRESS: switches compression off.
void nocompress_command(CompileState& state, const char* line);

} // namespace rezed
