/*
 * Takes a listing of the scratch directory before the run, adds the names the run may write, and
 * compares the result with the listing afterwards, so a stray or absent file fails the calling
 * test.
 */
#include "tests/support/net_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rezed::test {

ProcessResult run_net(const ScratchDir& dir, const std::vector<NetFile>& files,
                      const std::vector<std::string>& options,
                      const std::vector<std::string>& writes) {
    std::vector<std::string> argv = {REZED_NET_EXE};
    argv.insert(argv.end(), options.begin(), options.end());
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(dir.write_file(name, bytes)) << name;
        argv.push_back(name);
    }
    std::vector<std::string> expected = dir.list();
    const ProcessResult result = run_process(argv, {.working_dir = dir.path()});
    expected.insert(expected.end(), writes.begin(), writes.end());
    std::sort(expected.begin(), expected.end());
    // A run may overwrite a file that was already listed, which leaves its name here twice.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(dir.list(), expected) << "rezed-net wrote into the directory";
    return result;
}

} // namespace rezed::test
