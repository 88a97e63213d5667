/*
 * Starts the program with a scratch directory as the default place, and splits the banner off what
 * it wrote to standard error.
 */
#include "tests/support/rezed_runs.h"

#include "tests/support/expected_banner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rezed::test {

ProcessResult run_rezed_in(const ScratchDir& dir, std::vector<std::string> arguments,
                           RunOptions options) {
    arguments.insert(arguments.begin(), REZED_EXE);
    if (options.working_dir.empty()) {
        options.working_dir = dir.path();
    }
    return run_process(arguments, options);
}

std::string after_banner(const ProcessResult& result) {
    const std::string banner = expected_banner();
    EXPECT_EQ(result.stderr_text.substr(0, banner.size()), banner);
    // A start past the end would make substr throw; output shorter than the banner gives an empty
    // rest instead.
    return result.stderr_text.substr(std::min(banner.size(), result.stderr_text.size()));
}

} // namespace rezed::test
