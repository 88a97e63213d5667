// Whole runs of the built rezed in a scratch directory, shared by the tests of its outputs.
#pragma once

#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <string>
#include <vector>

namespace rezed::test {

// Four lines that compile without a diagnostic: channel 1 with user SSID 0.
inline constexpr const char* kCleanFile = "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n";
inline const std::string kCleanCompile = "\nCompiling parameter file... 4 lines";
inline const std::string kQuestion = "\nOutput file exists; delete original <Y/N>? ";

// Runs program (the built rezed unless options say another) with arguments, starting in dir
// unless options name another directory.
ProcessResult run_rezed_in(const ScratchDir& dir, std::vector<std::string> arguments,
                           RunOptions options = {});

// Standard error after the banner, which every run must begin with (a failure otherwise).
std::string after_banner(const ProcessResult& result);

} // namespace rezed::test
