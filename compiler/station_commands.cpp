#include "compiler/station_commands.h"

namespace rezed {

// The station commands are recognised but do not write yet.
void solo_command(CompileState&, const char*) {}
void speed_command(CompileState&, const char*) {}
void mycall_command(CompileState&, const char*) {}
void mail_command(CompileState&, const char*) {}
void sysop_command(CompileState&, const char*) {}
void io_command(CompileState&, const char*) {}
void nocompress_command(CompileState&, const char*) {}

} // namespace rezed
