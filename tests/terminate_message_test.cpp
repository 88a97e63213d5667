// The ending message of the rezed that carries the C++ runtime inside it: the same text as the
// runtime's own, for every exception the standard library throws.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace rezed {
namespace {

TEST(TerminateMessage, NamesTheExceptionAsTheRuntimeDoes) {
    struct Case {
        const char* how;
        const char* message;
    };
    const Case cases[] = {
        {"length",
         "terminate called after throwing an instance of 'std::length_error'\n"
         "  what():  vector::reserve\n"},
        {"range",
         "terminate called after throwing an instance of 'std::out_of_range'\n"
         "  what():  basic_string::at: __n (which is 3) >= this->size() (which is 0)\n"},
        {"memory",
         "terminate called after throwing an instance of 'std::bad_alloc'\n"
         "  what():  std::bad_alloc\n"},
        {"none", "terminate called without an active exception\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = run_process({REZED_TERMINATE_PROBE_EXE, c.how});
        EXPECT_EQ(result.stderr_text, c.message) << c.how;
        EXPECT_EQ(result.exit_status, 128 + SIGABRT) << c.how;
    }
}

} // namespace
} // namespace rezed
