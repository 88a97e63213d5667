/*
 * Prepares files and programs for runs under user and group kUnprivilegedId. The preparing steps
 * act only when the effective user is root; otherwise ownership stays as it is and the program is
 * started from its own path.
 */
#include "tests/support/unprivileged_user.h"

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rezed::test {

namespace {

bool running_as_root() {
    return geteuid() == 0;
}

} // namespace

std::optional<std::string> unprivileged_runs_unavailable() {
    if (running_as_root() && getpwuid(kUnprivilegedId) == nullptr) {
        return "running as root, and this system has no user 65534 to run as";
    }
    return std::nullopt;
}

void hand_to_unprivileged_user(const ScratchDir& dir) {
    if (!running_as_root()) {
        return;
    }
    // lchown changes a symbolic link itself, not its target, so a link in the directory cannot
    // pass on ownership of a file outside it.
    lchown(dir.path().c_str(), kUnprivilegedId, kUnprivilegedId);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(), error)) {
        lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId);
    }
}

UnprivilegedProgram::UnprivilegedProgram(const std::string& program) : path_(program) {
    if (!running_as_root()) {
        return;
    }
    const std::string copy = dir_.file(std::filesystem::path(program).filename().string());
    std::error_code error;
    std::filesystem::copy_file(program, copy, error);
    // path_ moves to the copy only after every step has succeeded; until then it names the
    // original program.
    if (!error && chmod(copy.c_str(), 0755) == 0 && chmod(dir_.path().c_str(), 0755) == 0 &&
        chown(dir_.path().c_str(), kUnprivilegedId, kUnprivilegedId) == 0) {
        path_ = copy;
    }
}

} // namespace rezed::test
