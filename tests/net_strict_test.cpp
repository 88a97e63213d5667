// rezed-net with the strict rules and with JSON lines: each node's places where it gets other
// than its lines say join the findings, and every finding and the summary can be read by a
// JSON parser.

#include "tests/support/net_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace rezed::test {
namespace {

using nlohmann::json;

// Two nodes linked to each other; A's SPEED line has a word too many and its rate loses a zero.
const std::vector<NetFile> kNodes = {
    {"A.PAR", "MYCALL qx1abc 0 15\nSPEED 8 9\nMODE 1 1201\nPARMS s 0 1\nLINKS 1 qx2bcd\nEND\n"},
    {"B.PAR", "MYCALL qx2bcd 0 15\nSPEED 8\nMODE 1 12\nPARMS s 0 1\nLINKS 1 qx1abc\nEND\n"},
};

constexpr const char* kSpeedWord = "A.PAR:2: warning: '9' is ignored: SPEED reads no more words\n";
constexpr const char* kRate =
    "A.PAR:3: warning: 1201 is stored as 12100 baud (every zero of a rate is dropped)\n";

TEST(NetStrict, TheStrictRulesJoinTheFindingsOnlyWhenAskedFor) {
    ScratchDir plain_dir;
    const ProcessResult plain = run_net(plain_dir, kNodes);
    EXPECT_EQ(plain.exit_status, 1); // the rates of the two ends differ: 12100 and 1200
    EXPECT_EQ(plain.stderr_text.find("is ignored"), std::string::npos) << plain.stderr_text;

    ScratchDir strict_dir;
    const ProcessResult strict = run_net(strict_dir, kNodes, {"--strict"});
    EXPECT_NE(strict.stderr_text.find(kSpeedWord), std::string::npos) << strict.stderr_text;
    EXPECT_NE(strict.stderr_text.find(kRate), std::string::npos) << strict.stderr_text;

    // As errors, node A no longer compiles: its strict findings stand, and its checks are
    // skipped.
    ScratchDir error_dir;
    const ProcessResult as_errors = run_net(error_dir, kNodes, {"--strict=error"});
    EXPECT_EQ(as_errors.exit_status, 1);
    // Each once: the strict findings are not also among the first diagnostics shown.
    const std::string speed_error = "A.PAR:2: error: '9' is ignored";
    const std::size_t first = as_errors.stderr_text.find(speed_error);
    EXPECT_NE(first, std::string::npos) << as_errors.stderr_text;
    EXPECT_EQ(as_errors.stderr_text.find(speed_error, first + 1), std::string::npos)
        << as_errors.stderr_text;
    EXPECT_NE(as_errors.stderr_text.find("A.PAR: error: does not compile (2 errors)"),
              std::string::npos)
        << as_errors.stderr_text;
}

TEST(NetStrict, EveryFindingAndTheSummaryAreJsonLines) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, kNodes, {"--diagnostics=json", "--strict"});
    std::vector<json> lines;
    std::istringstream text(result.stderr_text);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(json::parse(line, nullptr, false));
        ASSERT_TRUE(lines.back().is_object()) << line;
    }
    ASSERT_GE(lines.size(), 4u) << result.stderr_text;
    const json& speed = lines[0];
    EXPECT_EQ(speed["type"], "finding");
    EXPECT_EQ(speed["file"], "A.PAR");
    EXPECT_EQ(speed["line"], 2);
    EXPECT_EQ(speed["column"], 9);
    EXPECT_EQ(speed["end_column"], 10);
    EXPECT_EQ(speed["severity"], "warning");
    EXPECT_EQ(speed["rule"], "extra-words");
    EXPECT_EQ(speed["text"], "'9' is ignored: SPEED reads no more words");
    bool rates_differ = false;
    for (const json& line : lines) {
        rates_differ = rates_differ || (line["type"] == "finding" && line["severity"] == "error" &&
                                        line["rule"].is_null() && !line.contains("column"));
    }
    EXPECT_TRUE(rates_differ) << result.stderr_text;
    const json& summary = lines.back();
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["nodes"], 2);
    EXPECT_EQ(summary["links"], 1);
    EXPECT_EQ(summary["warnings"], 2);
    EXPECT_GE(summary["errors"], 1);
}

} // namespace
} // namespace rezed::test
