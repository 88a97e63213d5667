// A program that nothing tells from an operator's own: a shipped stand-in with its stand-in
// marker overwritten and, for a card program, its load records' sums made right again. A build
// that carries such programs shows what a build with real programs does (its notes, the
// version text, extraction from an image) without any real program at hand.
#pragma once

#include "payload/payload_checks.h"

#include <cstdint>
#include <vector>

namespace rezed {

// The text written over the stand-in marker, as long as the marker.
inline constexpr std::string_view kOperatorLikeText = "A PROGRAM MADE TO LOOK REAL FOR TESTS";
static_assert(kOperatorLikeText.size() == kStandInMarker.size());

// stand_in (a stand-in program of this shape) made operator-like, `text` (as long as the
// marker) written over the marker; the bytes unchanged when no marker is found.
std::vector<std::uint8_t> operator_like_program(const PayloadShape& shape,
                                                std::vector<std::uint8_t> stand_in,
                                                std::string_view text = kOperatorLikeText);

} // namespace rezed
