// The run of the built program up to the summary: banner, command line,
// opening the parameter file and the exit status.
#include "tests/support/expected_banner.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed {
namespace {

using test::expected_banner;

ProcessResult run_rezed(const ScratchDir& dir, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), REZED_EXE);
    return run_process(arguments, {.working_dir = dir.path()});
}

struct RunCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string after_banner;
};

TEST(RunSequence, CommandLineFailuresEndWithStatusOne) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("node.par", "END\n"));
    const RunCase cases[] = {
        {"no argument", {}, "Can't open input file\n"},
        {"usage", {"/?"}, "Usage:\n\tREZED <parameter file> [<binary output file>]\n"},
        {"/? with a second argument is a file name", {"/?", "X.BIN"}, "Can't open input file\n"},
        {"missing parameter file", {"MISSING.PAR"}, "Can't open input file\n"},
        {"a directory is no parameter file", {"."}, "Can't open input file\n"},
        {"same name after upper-casing",
         {"NODE.PAR", "node.par"},
         "Same filename for input and output\n"},
    };
    for (const RunCase& c : cases) {
        const ProcessResult result = run_rezed(dir, c.arguments);
        EXPECT_EQ(result.stderr_text, expected_banner() + c.after_banner) << c.name;
        EXPECT_EQ(result.exit_status, 1) << c.name;
        EXPECT_EQ(result.stdout_text, "") << c.name;
    }
}

TEST(RunSequence, CompilesTheFileAndEndsWithStatusOneOnErrors) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("cfg"));
    ASSERT_TRUE(dir.write_file("cfg/node.par", "* a node\nNOC\nEND\n"));
    ASSERT_TRUE(dir.write_file("EMPTY.PAR", ""));
    const RunCase cases[] = {
        {"lower-case file found through its upper-case name",
         {"cfg/node.par"},
         "\nCompiling parameter file..."
         "\nLine   2: syntax error"
         "\nLine   3: master speed undefined"
         "\nLine   3: warning: No userport defined"
         "\nLine   3: No channels defined"
         "\n3 error(s) encountered\n\a"},
        {"empty file: all four checks on line one",
         {"empty.par"},
         "\nCompiling parameter file..."
         "\nLine   1: unexpected end of file"
         "\nLine   1: master speed undefined"
         "\nLine   1: warning: No userport defined"
         "\nLine   1: No channels defined"
         "\n3 error(s) encountered\n\a"},
    };
    for (const RunCase& c : cases) {
        const ProcessResult result = run_rezed(dir, c.arguments);
        EXPECT_EQ(result.stderr_text, expected_banner() + c.after_banner) << c.name;
        EXPECT_EQ(result.exit_status, 1) << c.name;
    }
}

} // namespace
} // namespace rezed
