#include "compiler/link_command.h"

namespace rezed {

// The link command is recognised but does not write yet.
void links_command(CompileState&, const char*) {}

} // namespace rezed
