// A run of library code in a child of the test program: a test swaps the file seam for one of its
// own there, and the child's own state comes back when the run has ended.
#pragma once

#include "tests/support/scratch_dir.h"

#include <cstddef>
#include <functional>
#include <string>

namespace rezed::test {

struct ChildRun {
    int exit_status = -1; // -1 when the child did not end normally
    std::string stdout_text;
    std::string stderr_text;
};

// Forks; the child works in dir with stdin_text on its standard input and its output captured,
// runs body, then copies the report_size bytes at report (plain data the body filled) back to
// the same place in the test program. Fails the test when the child does not end normally.
ChildRun run_in_child(const ScratchDir& dir, const std::string& stdin_text, void* report,
                      std::size_t report_size, const std::function<int()>& body);

} // namespace rezed::test
