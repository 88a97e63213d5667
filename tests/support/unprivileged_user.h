// Runs in which file permissions hold. They do not for root, as which CI runs the tests, so there
// a child gives up its rights first: it becomes user and group 65534 (nobody) without
// supplementary groups and starts a copy of the program placed where that user can reach it,
// since the build tree may lie under /root.
#pragma once

#include "tests/support/scratch_dir.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace rezed::test {

inline constexpr uid_t kUnprivilegedId = 65534;

// Why runs as an unprivileged user cannot be made here, or nullopt when they can (always when the
// tests do not run as root).
std::optional<std::string> unprivileged_runs_unavailable();

// Hands dir and all it holds to the unprivileged user when the tests run as root, so that runs
// can work there as its owner would.
void hand_to_unprivileged_user(const ScratchDir& dir);

// A copy of a program that the unprivileged user can start (the program itself when not root).
class UnprivilegedProgram {
  public:
    explicit UnprivilegedProgram(const std::string& program);
    const std::string& path() const { return path_; }

  private:
    ScratchDir dir_;
    std::string path_;
};

} // namespace rezed::test
