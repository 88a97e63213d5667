#include "payload/payload_set.h"
#include "payload/stand_in_marks.h"

namespace rezed {
namespace {

// In PayloadId order.
constexpr std::array<const bool*, kPayloadCount> kStandInMarks = {
    &stand_in_marks::SoloImage,
    &stand_in_marks::NormalImage,
    &stand_in_marks::Ax25CardProgram,
    &stand_in_marks::TerminalCardProgram,
};

} // namespace

bool payload_is_stand_in(PayloadId id) {
    return *kStandInMarks[static_cast<std::size_t>(id)];
}

} // namespace rezed
