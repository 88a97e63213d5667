// The link-parameter characters of a link row and the code the master reads
// in its link_param byte. LINKS reads the characters from the parameter file;
// the list file shows the codes again as these characters.
#pragma once

#include <array>
#include <cstdint>

namespace rezed {

struct LinkParam {
    char character; // compared exactly, no case folding
    std::uint8_t code;
};

// In the order the operator's documentation lists them; each character and each code appears
// once, so a lookup either way finds the same row whatever the order. No code is 0, which
// stands for no parameter.
inline constexpr std::array<LinkParam, 7> link_params = {{
    {'$', 0x01},
    {'#', 0x81},
    {'@', 0x08},
    {'-', 0x02},
    {'!', 0x04},
    {'>', 0x06},
    {')', 0x86},
}};

// The row of a link-parameter character, or nullptr when it is none.
constexpr const LinkParam* find_link_param(char character) {
    for (const LinkParam& row : link_params) {
        if (row.character == character) {
            return &row;
        }
    }
    return nullptr;
}

// The code of every byte as a link-parameter character, 0 for a byte that is none: a LINKS line
// looks its parameter up in one step instead of a search whose end the random characters of a
// file keep mispredicting.
inline constexpr std::array<std::uint8_t, 256> link_param_codes = [] {
    std::array<std::uint8_t, 256> codes{};
    for (const LinkParam& row : link_params) {
        codes[static_cast<unsigned char>(row.character)] = row.code;
    }
    return codes;
}();

// The row of a non-zero link_param code, or nullptr when no character has it.
constexpr const LinkParam* find_link_param_by_code(std::uint8_t code) {
    for (const LinkParam& row : link_params) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace rezed
