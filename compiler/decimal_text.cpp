#include "compiler/decimal_text.h"

#include <array>
#include <bit>
#include <cstring>

namespace rezed {

namespace {

// 10^0 to 10^19: where each decimal width begins.
constexpr std::array<std::uint64_t, kMaxDecimalDigits> kPowersOfTen = [] {
    std::array<std::uint64_t, kMaxDecimalDigits> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// "00" to "99": two digits a division.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// How many decimal digits number has (1 for 0). The bit width times log10(2) falls short of the
// digit count by at most one; powers of ten are even, so number | 1 has as many digits.
std::size_t decimal_width(std::uint64_t number) {
    const std::uint64_t odd = number | 1;
    const auto estimate = static_cast<std::size_t>(std::bit_width(odd)) * 1233 >> 12;
    return estimate + (odd >= kPowersOfTen[estimate] ? 1 : 0);
}

// Writes the decimal digits of number so that they end just before end.
void write_digits_before(char* end, std::uint64_t number) {
    while (number >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (number % 100)], 2);
        number /= 100;
    }
    if (number >= 10) {
        std::memcpy(end - 2, &kDigitPairs[2 * number], 2);
    } else {
        end[-1] = static_cast<char>('0' + number);
    }
}

} // namespace

char* write_decimal(char* out, std::uint64_t number, std::size_t width) {
    const std::size_t digits = decimal_width(number);
    for (std::size_t pad = digits; pad < width; ++pad) {
        *out++ = ' ';
    }
    write_digits_before(out + digits, number);
    return out + digits;
}

} // namespace rezed
