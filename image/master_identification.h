// Which master program an image carries: one of the two this build carries,
// or another one whose variant can still be told by its configuration area.
#pragma once

#include "payload/payload_set.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace rezed {

enum class MasterVariant { solo, normal, unknown };

struct MasterIdentity {
    // The built-in master the image equals outside what the compiler writes; unknown when neither.
    MasterVariant built_in;
    // The variant whose configuration area the image has (the built-in one's when it matched).
    MasterVariant layout;
};

// Compares master with the built-in SoloImage and NormalImage, leaving out what
// the compiler writes: the configuration block and the checksum slot.
MasterIdentity identify_master(std::span<const std::uint8_t, kMasterImageSize> master);

// Size of the configuration area of the variant (solo or normal).
std::size_t config_area_size(MasterVariant variant);

// The name of the variant's payload: "SoloImage" or "NormalImage"; "" for unknown.
const char* master_name(MasterVariant variant);

} // namespace rezed
