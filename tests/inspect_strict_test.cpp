// rezed-inspect --par --strict: the recovered file proved with rezed's strict rules too, so that
// a line that only gives the image through a silent change is shown, and fails with =error.

#include "tests/support/rezed_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace rezed::test {
namespace {

// A mailbox and a link of six blanks can only be written back as a word that holds no call.
constexpr const char* kBlankCalls =
    "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nMAIL ;x\nLINKS 1 #abc\nEND\n";
constexpr const char* kStrictComment =
    "* Strict: line 3: '.' holds no call: six blanks are stored\n";

TEST(InspectStrict, TheRecoveredFileIsCheckedWithTheStrictRules) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", kBlankCalls));
    ASSERT_EQ(run_rezed_in(dir, {"-q", "NODE.PAR"}).exit_status, 0);
    const std::string image = dir.file("NODE.BIN");

    const ProcessResult plain = run_process({REZED_INSPECT_EXE, "--par", image});
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_EQ(plain.stdout_text.find("Strict"), std::string::npos) << plain.stdout_text;

    const ProcessResult strict = run_process({REZED_INSPECT_EXE, "--par", "--strict", image});
    EXPECT_EQ(strict.exit_status, 0) << strict.stderr_text;
    EXPECT_NE(strict.stdout_text.find(kStrictComment), std::string::npos) << strict.stdout_text;
    EXPECT_NE(strict.stderr_text.find("recovered line 3: '.' holds no call"), std::string::npos)
        << strict.stderr_text;

    const ProcessResult as_error =
        run_process({REZED_INSPECT_EXE, "--par", "--strict=error", image});
    EXPECT_EQ(as_error.exit_status, 1);
    EXPECT_EQ(run_process({REZED_INSPECT_EXE, "--par", "--strict=loud", image}).exit_status, 2);
}

} // namespace
} // namespace rezed::test
