// The mode letters of a channel and the bit each sets in its channel_flags
// word. MODE reads them from the parameter file; the list file shows the set
// bits again as these letters, in the order of this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rezed {

struct ModeLetter {
    char letter;         // lower case
    std::uint16_t bit;   // in channel_flags, as a word (stored low byte first)
    const char* refusal; // error when the solomaster is not in use; nullptr: any master
};

// In the list file's order. Sync, auto sysop and auto CRC exist only in the
// solomaster's program, so the normal master must never get those bits.
inline constexpr std::array<ModeLetter, 9> mode_letters = {{
    {'y', 0x0002, "Auto sysop mode only with solomaster"},
    {'s', 0x0004, "Sync mode only with solomaster"},
    {'m', 0x0400, nullptr},
    {'u', 0x0200, nullptr},
    {'c', 0x0100, "Auto CRC mode only with solomaster"},
    {'d', 0x1000, nullptr},
    {'t', 0x2000, nullptr},
    {'r', 0x4000, nullptr},
    {'z', 0x0800, nullptr},
}};

// For every byte, one more than the row of mode_letters that it is the letter of, or 0: MODE
// looks up each character of its mode text, so the rows are found once, when the program is
// built, instead of searched for each character.
inline constexpr std::array<std::uint8_t, 256> mode_letter_rows = [] {
    std::array<std::uint8_t, 256> rows{};
    for (std::size_t row = 0; row < mode_letters.size(); ++row) {
        rows[static_cast<unsigned char>(mode_letters[row].letter)] =
            static_cast<std::uint8_t>(row + 1);
    }
    return rows;
}();

} // namespace rezed
