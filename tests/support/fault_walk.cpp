/*
 * Repeats a run once per file operation counted in a first clean run, failing a different one each
 * time.
 */
#include "tests/support/fault_walk.h"

namespace rezed::test {

void walk_failures(const std::function<void(const ScratchDir&)>& prepare,
                   const std::function<void(const ScratchDir&, int& operations)>& clean,
                   const std::function<void(const ScratchDir&, int n)>& failing) {
    ScratchDir clean_dir;
    prepare(clean_dir);
    int operations = 0;
    clean(clean_dir, operations);
    for (int n = 1; n <= operations; ++n) {
        // A new directory each time keeps leftovers of one failure from the next.
        ScratchDir dir;
        prepare(dir);
        failing(dir, n);
    }
}

} // namespace rezed::test
