// Table-driven checks of the command handlers: compile some lines, then
// compare the diagnostics, every byte of both configuration blocks and the
// channel mode table with a fresh run's bytes, the expected changes written
// over them by hand.
#pragma once

#include "tests/support/compile_fixture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rezed::test {

// Bytes expected from an offset on, written by hand.
struct Patch {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

enum class Master { normal, solo };

struct LineCase {
    const char* name;
    std::vector<std::string> lines; // compiled as lines 1, 2, ..., each with its line feed
    std::string diagnostics;
    std::vector<Patch> block = {};       // the current block against a fresh one
    Master current = Master::normal;     // whose block is current after the lines
    std::vector<Patch> other_block = {}; // the block that is not current
    std::vector<Patch> mode_table = {};  // the ChannelModeTable against all 0xFF
};

// The text of an error report of line.
std::string error_at(int line, const char* message);
// The text of a warning report of line.
std::string warning_at(int line, const char* message);

// The bytes of the block of master in fixture that differ from a fresh
// block with changes written over it, one per line; empty when all agree.
std::string block_differences(CompileFixture& fixture, Master master,
                              const std::vector<Patch>& changes);
// The same for the ChannelModeTable, whose fresh entries are all 0xFF.
std::string mode_table_differences(CompileFixture& fixture, const std::vector<Patch>& changes);

// Compiles the case's lines in a fresh compiler and checks all of the above.
void check_line_case(const LineCase& c);
// check_line_case for each case in turn.
void check_line_cases(std::span<const LineCase> cases);

// Messages that several commands report.
inline constexpr const char* kSyntax = "syntax error";
inline constexpr const char* kRange = "parameter out of range";
inline constexpr const char* kSsidRange = "port out of ssid range";

} // namespace rezed::test
