// Which node programs the build under test carries as stand-ins, as its configuration chose
// them: a test states what it expects of a stand-in and of an operator's program and takes
// the kind of each program from here, never from the code under test.
#pragma once

#include <string>
#include <string_view>

namespace rezed::test {

// Whether the program called name (SoloImage, NormalImage, ...) is carried as its stand-in.
bool carried_as_stand_in(std::string_view name);

// The stand-ins' names in the order of the build's list, joined by ", "; empty for none.
std::string stand_in_names();

} // namespace rezed::test
