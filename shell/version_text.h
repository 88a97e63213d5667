// What --version prints, the same for every program.
#pragma once

#include <string>
#include <string_view>

namespace rezed {

// "PROGRAM 3.3f\n", then a line naming the node programs this build carries only as stand-ins
// (images written with those are for testing, not for a node), when it carries any.
std::string version_text(std::string_view program);

} // namespace rezed
