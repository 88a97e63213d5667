#include "compiler/scanning.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace rezed {
namespace {

// Where the cursor stands after one and after two calls of skip_word.
struct SkipCase {
    const char* line;
    const char* after_first;
    const char* after_second;
};

TEST(SkipWord, PassesTheWordAndTheBlanksBehindIt) {
    const SkipCase cases[] = {
        {"SPEED", "", ""},
        {"SPEED\n", "", ""},
        {"SPEED 8;fast\n", "8;fast\n", ""},       // comment glued to the argument
        {"MODE\t1 1200\n", "1 1200\n", "1200\n"}, // TAB separates like a space
        {"MODE\v1 2\n", "2\n", ""},               // VT is a word character
        {"MODE\f1 2\n", "2\n", ""},               // and so is FF
        {"LINKS -1 * x", "-1 * x", "* x"},
        {"  \r\n", "", ""}, // on a blank it only skips blanks
    };
    for (const SkipCase& c : cases) {
        const char* cursor = c.line;
        skip_word(cursor);
        EXPECT_STREQ(cursor, c.after_first) << c.line;
        skip_word(cursor);
        EXPECT_STREQ(cursor, c.after_second) << c.line;
    }
}

TEST(SkipBlanks, StopsAtTheFirstOtherCharacter) {
    const char* line = " \t\r\n\vx";
    skip_blanks(line);
    EXPECT_EQ(*line, '\v');
}

struct NumberCase {
    const char* text;
    std::int32_t wrapped;
    std::int64_t exact;
};

TEST(ReadNumber, ConvertsLikeTheNodeAndKeepsTheTrueValueApart) {
    const NumberCase cases[] = {
        {"", 0, 0},
        {"x12", 0, 0},
        {"+7", 7, 7},
        {"-7", -7, -7},
        {" \v\f7", 7, 7}, // number white space is wider than blanks
        {"8MHz", 8, 8},
        {"12.5", 12, 12},
        {"4294967297", 1, 4294967297}, // the node wraps modulo 2^32
        {"4294967300", 4, 4294967300},
        {"-4294967295", 1, -4294967295},
        {"99999999999999999999999", -159383553, kNumberCeiling},
        {"-99999999999999999999999", 159383553, -kNumberCeiling},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(read_number(c.text), c.wrapped) << c.text;
        EXPECT_EQ(read_exact_number(c.text), c.exact) << c.text;
    }
}

// A number that begins with a digit, its value, and how many bytes it takes.
struct DigitsCase {
    const char* text;
    std::int64_t value;
    std::ptrdiff_t length;
};

TEST(TakeDigits, TheQuickReadGivesWhatTheLoopGivesAndStopsBehindTheDigits) {
    const DigitsCase cases[] = {
        {"7", 7, 1},
        {"7 1", 7, 1},
        {"9\n", 9, 1},
        {"12", 12, 2},
        {"12x", 12, 2},
        {"99 1", 99, 2},
        {"123", 123, 3}, // more digits than the quick read takes
        {"1234 5", 1234, 4},
        {"007", 7, 3},
        {"0015", 15, 4},
        {"99999999999999999999999", kNumberCeiling, 23},
    };
    for (const DigitsCase& c : cases) {
        // Exactly as long as the text: a read behind its NUL is caught where the tests run
        // with the address checks.
        const std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        const char* loop_end = text.data();
        EXPECT_EQ(take_exact_digits(loop_end), c.value) << c.text;
        EXPECT_EQ(loop_end - text.data(), c.length) << c.text;
        const char* quick_end = text.data();
        EXPECT_EQ(take_short_digits(quick_end), c.value) << c.text;
        EXPECT_EQ(quick_end - text.data(), c.length) << c.text;
    }
}

} // namespace
} // namespace rezed
