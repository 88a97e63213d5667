// A run walked through its file operations, as a test's own file seam counts them: once as it
// is, then once for each operation it made with just that one failing.
#pragma once

#include "tests/support/scratch_dir.h"

#include <functional>

namespace rezed::test {

// First clean(dir, operations) makes the run as it is, in a fresh directory that prepare has
// filled, and sets operations to how many it made (left at 0, as by a failed assertion, nothing
// is walked); then for each n from 1 to that many, in another fresh directory that prepare has
// filled, failing(dir, n) makes the run with operation n failing and judges it.
void walk_failures(const std::function<void(const ScratchDir&)>& prepare,
                   const std::function<void(const ScratchDir&, int& operations)>& clean,
                   const std::function<void(const ScratchDir&, int n)>& failing);

} // namespace rezed::test
