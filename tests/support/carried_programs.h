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

// What --version of program prints: "PROGRAM 3.3f", then the line naming the stand-ins when
// the build carries any.
std::string expected_version(std::string_view program);

} // namespace rezed::test
