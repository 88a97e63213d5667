// Which channel_flags bits a MODE line can set, by master variant.
#pragma once

#include "image/mode_letters.h"

#include <cstdint>

namespace rezed {

// The bits of the mode letters MODE accepts with this master variant.
constexpr std::uint16_t mode_letter_mask(bool solo) {
    std::uint16_t mask = 0;
    for (const ModeLetter& row : mode_letters) {
        if (solo || row.refusal == nullptr) {
            mask = static_cast<std::uint16_t>(mask | row.bit);
        }
    }
    return mask;
}

static_assert(mode_letter_mask(false) == 0x7E00);
static_assert(mode_letter_mask(true) == 0x7F06);

} // namespace rezed
