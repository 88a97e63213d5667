// Runs of rezed-net on files written into a scratch directory.
#pragma once

#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <string>
#include <utility>
#include <vector>

namespace rezed::test {

// A file of a small network: its name in the scratch directory and its bytes.
using NetFile = std::pair<std::string, std::string>;

// Writes files into dir, runs rezed-net there with options and then the
// files' names, and checks that it wrote nothing into dir but what writes names.
ProcessResult run_net(const ScratchDir& dir, const std::vector<NetFile>& files,
                      const std::vector<std::string>& options = {},
                      const std::vector<std::string>& writes = {});

} // namespace rezed::test
