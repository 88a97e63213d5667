#include "image/master_identification.h"

#include "image/config_block.h"
#include "image/master_images.h"
#include "payload/payload_checks.h"

#include <algorithm>

namespace rezed {

namespace {

// The compiler writes the configuration block; in the NormalImage its last four
// bytes are the master's entry code, which the compiler leaves as supplied.
std::size_t first_supplied_byte(MasterVariant variant) {
    return std::min(config_area_size(variant), kConfigBlockSize);
}

bool equals_supplied(std::span<const std::uint8_t, kMasterImageSize> master,
                     const std::array<std::uint8_t, kMasterImageSize>& supplied,
                     MasterVariant variant) {
    const auto same = [&](std::size_t begin, std::size_t end) {
        return std::equal(master.begin() + begin, master.begin() + end, supplied.begin() + begin);
    };
    return same(first_supplied_byte(variant), master_offset::image_checksum) &&
           same(master_offset::reset_vector, kMasterImageSize);
}

bool all_erased(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == kErasedByte; });
}

// A master that is not built in still shows its variant: the solomaster keeps
// bytes 300 to 501 erased with its entry code right behind them; the normal
// master's entry code begins at 296, and the four bytes before it lie in link
// row 19, which the compiler never writes there.
MasterVariant layout_of(std::span<const std::uint8_t, kMasterImageSize> master) {
    if (all_erased(master.subspan(kConfigBlockSize, kSoloConfigAreaSize - kConfigBlockSize)) &&
        master[kSoloConfigAreaSize] != kErasedByte) {
        return MasterVariant::solo;
    }
    constexpr std::size_t kRow19Tail = kNormalConfigAreaSize - 4;
    if (all_erased(master.subspan(kRow19Tail, 4)) && master[kNormalConfigAreaSize] != kErasedByte) {
        return MasterVariant::normal;
    }
    return MasterVariant::unknown;
}

} // namespace

std::size_t config_area_size(MasterVariant variant) {
    return variant == MasterVariant::solo ? kSoloConfigAreaSize : kNormalConfigAreaSize;
}

const char* master_name(MasterVariant variant) {
    switch (variant) {
    case MasterVariant::solo:
        return payload_name(PayloadId::solo_image);
    case MasterVariant::normal:
        return payload_name(PayloadId::normal_image);
    case MasterVariant::unknown:
        break;
    }
    return "";
}

MasterIdentity identify_master(std::span<const std::uint8_t, kMasterImageSize> master) {
    if (equals_supplied(master, SoloImage, MasterVariant::solo)) {
        return {MasterVariant::solo, MasterVariant::solo};
    }
    if (equals_supplied(master, NormalImage, MasterVariant::normal)) {
        return {MasterVariant::normal, MasterVariant::normal};
    }
    return {MasterVariant::unknown, layout_of(master)};
}

} // namespace rezed
