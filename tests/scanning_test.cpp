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

// The gap counted from three bytes at once lands where the loop lands, for every line of up to
// six bytes built of blanks of each kind, word bytes and the NUL, from every place in it; each
// line is copied to a buffer of its own size, so that a read behind the NUL shows under the
// sanitizers.
TEST(SkipShortBlanks, LandsWhereTheLoopLandsAndReadsNothingBehindTheNul) {
    const char bytes[] = {' ', '\t', '\r', '\n', 'x', '\v', '\0'};
    std::vector<std::size_t> digits(6, 0);
    for (;;) {
        std::string line;
        for (const std::size_t d : digits) {
            line += bytes[d];
        }
        const std::string text = line.substr(0, line.find('\0'));
        for (std::size_t from = 0; from <= text.size(); ++from) {
            std::vector<char> exact(text.begin(), text.end());
            exact.push_back('\0');
            const char* loop = exact.data() + from;
            const char* counted = loop;
            skip_blanks(loop);
            skip_short_blanks(counted);
            ASSERT_EQ(counted - exact.data(), loop - exact.data()) << '"' << text << "\" " << from;
            const char* word_loop = exact.data() + from;
            const char* word_counted = word_loop;
            skip_word(word_loop);
            skip_word_short_blanks(word_counted);
            ASSERT_EQ(word_counted - exact.data(), word_loop - exact.data())
                << '"' << text << "\" " << from;
        }
        std::size_t at = 0;
        while (at < digits.size() && ++digits[at] == sizeof bytes) {
            digits[at++] = 0;
        }
        if (at == digits.size()) {
            break;
        }
    }
}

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
