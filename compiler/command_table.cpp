#include "compiler/command_table.h"

#include "compiler/channel_commands.h"
#include "compiler/link_command.h"
#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/station_commands.h"
#include "compiler/strict_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rezed {

// Searched from the top: an abbreviation selects the first keyword it begins,
// so this order is part of the language (S is SYSOP, M is MAIL, N is refused).
constexpr auto kCommands = std::to_array<CommandEntry>({
    {"SYSOP", sysop_command},
    {"LINKS", links_command},
    {"PARMS", parms_command},
    {"MAIL", mail_command},
    {"MODE", mode_command},
    {"MYCALL", mycall_command},
    {"IO", io_command},
    {"END", end_command},
    {"SOLO", solo_command},
    {"SPEED", speed_command},
    {"NOCOM", syntax_error},
    {"NOCOMPRESS", nocompress_command},
    {"TERMINAL", terminal_command},
    {"AX25", ax25_command},
    {"", invalid_command},
});

const std::span<const CommandEntry> command_table = kCommands;

namespace {

// The letters of a keyword that a word can match: a word holds letters only, so AX25 is
// reached as AX and no further.
constexpr std::size_t word_letters(const char* keyword) {
    std::size_t length = 0;
    while (is_letter(keyword[length])) {
        ++length;
    }
    return length;
}

// A word longer than every keyword begins none.
constexpr std::size_t kLongestWord = [] {
    std::size_t longest = 0;
    for (const CommandEntry& row : kCommands) {
        longest = std::max(longest, word_letters(row.keyword));
    }
    return longest;
}();
constexpr std::size_t kLetterBits = 5;
static_assert(kLongestWord * kLetterBits <= 64, "a word must fit its key");

// Letters are folded here: A and a give 1, Z and z give 26, every other byte 0.
constexpr std::array<std::uint8_t, 256> letter_number = [] {
    std::array<std::uint8_t, 256> numbers{};
    for (std::size_t c = 0; c < numbers.size(); ++c) {
        const char upper = to_upper_ascii(static_cast<char>(c));
        numbers[c] = static_cast<std::uint8_t>(upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : 0);
    }
    return numbers;
}();

// A word of at most kLongestWord letters as one number, five bits a letter, never 0.
constexpr std::uint64_t word_key(std::uint64_t key, std::uint8_t letter) {
    return (key << kLetterBits) | letter;
}

// Every word that begins a keyword, with the row it selects (the first row in table order whose
// keyword begins with it), as a small hash table derived from the command table when the program is
// built. A line's word is looked up once, whatever its letters: the command table stays the one
// place that orders the keywords.
struct WordSlot {
    std::uint64_t key = 0; // 0: empty
    const CommandEntry* row = nullptr;
};
constexpr std::size_t kWordSlotBits = 8;
constexpr std::size_t kWordSlots = std::size_t{1} << kWordSlotBits;
using WordSlots = std::array<WordSlot, kWordSlots>;

// The slot of a key: the top bits of its product with the table's multiplier.
constexpr std::size_t slot_of(std::uint64_t key, std::uint64_t multiplier) {
    return static_cast<std::size_t>((key * multiplier) >> (64 - kWordSlotBits));
}

// The slots of every word that begins a keyword, or nothing when two words share a slot.
constexpr std::optional<WordSlots> fill_slots(std::uint64_t multiplier) {
    WordSlots slots{};
    for (const CommandEntry& row : kCommands) {
        std::uint64_t key = 0;
        const std::size_t letters = word_letters(row.keyword);
        for (std::size_t i = 0; i < letters; ++i) {
            key = word_key(key, letter_number[static_cast<unsigned char>(row.keyword[i])]);
            WordSlot& slot = slots[slot_of(key, multiplier)];
            if (slot.key == 0) {
                slot = {key, &row};
            } else if (slot.key != key) {
                return std::nullopt;
            }
        }
    }
    return slots;
}

// A multiplier that gives every word a slot of its own, found when the program is built, so
// that a look-up reads one slot. The golden ratio's fraction is tried first; each next try adds
// it and one more, which keeps the multiplier odd and its top bits moving.
constexpr std::uint64_t kGoldenFraction = 0x9E3779B97F4A7C15u;
constexpr std::uint64_t kWordMultiplier = [] {
    std::uint64_t multiplier = kGoldenFraction;
    while (!fill_slots(multiplier)) {
        multiplier += kGoldenFraction + 1;
    }
    return multiplier;
}();
constexpr WordSlots command_words = *fill_slots(kWordMultiplier);

} // namespace

const CommandEntry& select_command(const char*& text) {
    std::uint64_t key = 0;
    std::size_t length = 0;
    for (; length < kCommandWordMax; ++length) {
        const std::uint8_t letter = letter_number[static_cast<unsigned char>(text[length])];
        if (letter == 0) {
            break; // the word ends at the first character that is not a letter
        }
        key = word_key(key, letter);
    }
    text += length;
    if (length == 0) {
        return kCommands.front(); // every keyword begins with the empty word
    }
    if (length > kLongestWord) {
        return kCommands.back();
    }
    const WordSlot& slot = command_words[slot_of(key, kWordMultiplier)];
    return slot.key == key ? *slot.row : kCommands.back();
}

void end_command(CompileState& state, const char* line) {
    state.end_seen = true;
    if (strict_on(state)) [[unlikely]] {
        skip_word(line);
        strict_rest(state, line, "END");
    }
}

void invalid_command(CompileState& state, const char*) {
    line_error(state, "invalid command");
}

void syntax_error(CompileState& state, const char*) {
    syntax_error(state);
}

} // namespace rezed
