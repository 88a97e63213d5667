// The one command-line convention of every program, read in the test's own process: options
// anywhere, "--" ends them, unambiguous abbreviations, -h, --help and --version where they stand,
// and every refusal worded alike.
#include "shell/command_line_reader.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"
#include "shell/version_text.h"
#include "tests/support/carried_programs.h"
#include "tests/support/child_run.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

enum : int { kClosed = 10, kColour, kMap, kQuiet };

// Two long options that share a beginning, one with a value, one with a letter.
constexpr ShellOption kOptions[] = {
    {.name = "closed", .id = kClosed},
    {.name = "colour", .id = kColour},
    {.name = "map", .takes_value = true, .id = kMap},
    {.name = "quiet", .letter = 'q', .id = kQuiet},
};

ShellLine read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "program");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return read_command_line(kOptions, static_cast<int>(arguments.size()), argv.data());
}

struct LineCase {
    std::vector<std::string> arguments;
    LineRequest request = LineRequest::run;
    std::vector<int> option_ids = {};
    std::vector<std::string> values = {}; // one per option, "" for none
    std::vector<std::string> names = {};
    std::size_t names_before_double_dash = 0;
    std::string refusal = "";
};

TEST(ProgramShell, ReadsEveryCommandLineOneWay) {
    const LineCase cases[] = {
        {.arguments = {"A.PAR", "--closed", "B.PAR"},
         .option_ids = {kClosed},
         .values = {""},
         .names = {"A.PAR", "B.PAR"},
         .names_before_double_dash = 2},
        {.arguments = {"--map=x.svg", "--map", "y.svg", "-q"},
         .option_ids = {kMap, kMap, kQuiet},
         .values = {"x.svg", "y.svg", ""}},
        // An abbreviation counts when only one option begins so.
        {.arguments = {"--cl", "--m", "z.svg", "--qu"},
         .option_ids = {kClosed, kMap, kQuiet},
         .values = {"", "z.svg", ""}},
        {.arguments = {"--c", "A.PAR"},
         .request = LineRequest::refused,
         .refusal = "unknown option '--c'"},
        {.arguments = {"--", "-x.PAR", "--closed", "-"},
         .names = {"-x.PAR", "--closed", "-"},
         .names_before_double_dash = 0},
        {.arguments = {"-", "--", "B"}, .names = {"-", "B"}, .names_before_double_dash = 1},
        {.arguments = {"A.PAR", "--help", "--bogus"},
         .request = LineRequest::help,
         .names = {"A.PAR"}},
        {.arguments = {"-qh"},
         .request = LineRequest::help,
         .option_ids = {kQuiet},
         .values = {""}},
        {.arguments = {"A.PAR", "--version"}, .request = LineRequest::version, .names = {"A.PAR"}},
        {.arguments = {"--vers"}, .request = LineRequest::version},
        {.arguments = {"--bogus", "--help"},
         .request = LineRequest::refused,
         .refusal = "unknown option '--bogus'"},
        {.arguments = {"-x.PAR"},
         .request = LineRequest::refused,
         .refusal = "unknown option '-x.PAR'"},
        {.arguments = {"-qz"},
         .request = LineRequest::refused,
         .option_ids = {kQuiet},
         .values = {""},
         .refusal = "unknown option '-qz'"},
        {.arguments = {"--closed=1"},
         .request = LineRequest::refused,
         .refusal = "unknown option '--closed=1'"},
        {.arguments = {"A.PAR", "--map"},
         .request = LineRequest::refused,
         .names = {"A.PAR"},
         .refusal = "option '--map' needs a value"},
    };
    for (const LineCase& c : cases) {
        std::string context;
        for (const std::string& argument : c.arguments) {
            context += " " + argument;
        }
        SCOPED_TRACE(context);
        const ShellLine line = read(c.arguments);
        EXPECT_EQ(line.request, c.request);
        std::vector<int> ids;
        std::vector<std::string> values;
        for (const GivenOption& option : line.options) {
            ids.push_back(option.id);
            values.push_back(option.value);
        }
        EXPECT_EQ(ids, c.option_ids);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(line.names, c.names);
        if (c.request == LineRequest::run) {
            EXPECT_EQ(line.names_before_double_dash, c.names_before_double_dash);
        }
        EXPECT_EQ(line.refusal, c.refusal);
    }
}

TEST(ProgramShell, RefusesAndAnswersVersionAlikeInEveryProgram) {
    EXPECT_EQ(refusal_message("rezed-net", "unknown option '--x'"),
              "rezed-net: unknown option '--x'\nTry 'rezed-net --help'.\n");
    for (const char* program : {"rezed", "rezed-inspect", "rezed-net"}) {
        EXPECT_EQ(version_text(program), test::expected_version(program));
    }
}

// Runs program with arguments in dir, its standard output on a full disk.
ProcessResult run_onto_full_disk(const ScratchDir& dir, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"});
    return run_process(arguments, {.working_dir = dir.path()});
}

// An answer or a report cut short by a full disk never passes for a whole one: short texts fail
// at the last flush, a graph longer than the stream's buffer already while it is written.
TEST(ProgramShell, AStandardOutputThatIsLostEndsTheRunWithTrouble) {
    ScratchDir dir;
    std::vector<std::string> network = {REZED_NET_EXE, "--dot"};
    for (int node = 0; node < 40; ++node) {
        const std::string name = "N" + std::to_string(node) + ".PAR";
        ASSERT_TRUE(dir.write_file(name, "MYCALL qx" + std::to_string(node) +
                                             "aa\nSPEED 8\nMODE 1 1200\nLINKS 1 qx" +
                                             std::to_string((node + 1) % 40) + "aa\nEND\n"));
        network.push_back(name);
    }
    const struct {
        std::vector<std::string> arguments;
        const char* program;
        int exit_status;
    } cases[] = {
        {{REZED_INSPECT_EXE, "--version"}, "rezed-inspect", 2},
        {{REZED_INSPECT_EXE, "-h"}, "rezed-inspect", 2},
        {{REZED_NET_EXE, "--help"}, "rezed-net", 2},
        {network, "rezed-net", 2},
        {{REZED_EXE, "--version"}, "rezed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const ProcessResult result = run_onto_full_disk(dir, c.arguments);
        EXPECT_EQ(result.exit_status, c.exit_status);
        EXPECT_TRUE(result.stderr_text.ends_with(std::string(c.program) +
                                                 ": cannot write standard output: No space left "
                                                 "on device\n"))
            << result.stderr_text;
    }
}

// Puts the file at path, opened with flags, in place of standard output.
void standard_output_onto(const char* path, int flags) {
    const int fd = ::open(path, flags);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

// When the output is lost one way and then another (the disk fills, then the descriptor goes
// bad), the message names the first reason: that is where the report was cut short.
TEST(ProgramShell, ALostOutputIsBlamedOnTheFirstFailedWrite) {
    // Longer than any stream buffer, so the write reaches the file at once.
    const std::string block(1 << 20, 'x');
    const struct {
        const char* name;
        bool second_write_fails; // else only the last flush meets the bad descriptor
    } cases[] = {
        {"a second failed write", true},
        {"a failed flush", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        struct {
            bool first_written, second_written;
        } writes = {};
        const test::ChildRun run = test::run_in_child(dir, "", &writes, sizeof writes, [&] {
            standard_output_onto("/dev/full", O_WRONLY);
            writes.first_written = print_raw_output(block);
            standard_output_onto("/dev/null", O_RDONLY);
            writes.second_written = print_raw_output(c.second_write_fails ? block : "end\n");
            return flush_output("rezed") ? 0 : 1;
        });
        EXPECT_FALSE(writes.first_written);
        EXPECT_EQ(writes.second_written, !c.second_write_fails);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.stderr_text,
                  "rezed: cannot write standard output: No space left on device\n");
    }
}

} // namespace
} // namespace rezed
