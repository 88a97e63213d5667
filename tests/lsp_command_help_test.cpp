// The help that rezed-lsp shows of each command: one row for every row of the command table,
// and the shortest word that the table's order lets select each.

#include "compiler/command_table.h"
#include "lsp/command_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed::lsp {
namespace {

TEST(LspCommandHelp, HasARowForEveryNamedRowOfTheCommandTable) {
    for (const CommandEntry& row : command_table) {
        const CommandHelp* help = command_help(row.keyword);
        if (row.keyword[0] == '\0') {
            EXPECT_EQ(help, nullptr) << "the fallback row";
            continue;
        }
        ASSERT_NE(help, nullptr) << row.keyword;
        EXPECT_STRNE(help->summary, "") << row.keyword;
    }
}

TEST(LspCommandHelp, GivesTheShortestWordOfEachCommandAsTheTableOrdersThem) {
    const std::vector<std::pair<std::string, std::string>> shortest = {
        {"SYSOP", "S"},  {"LINKS", "L"},      {"PARMS", "P"},   {"MAIL", "M"},
        {"MODE", "MO"},  {"MYCALL", "MY"},    {"IO", "I"},      {"END", "E"},
        {"SOLO", "SO"},  {"SPEED", "SP"},     {"NOCOM", "N"},   {"NOCOMPRESS", "NOCOMP"},
        {"TERMINAL", "T"}, {"AX25", "A"},
    };
    for (const auto& [keyword, word] : shortest) {
        EXPECT_EQ(shortest_word(keyword), word) << keyword;
    }
}

} // namespace
} // namespace rezed::lsp
