#include "shell/version_text.h"

#include "image/program_version.h"
#include "payload/payload_checks.h"
#include "payload/payload_set.h"

namespace rezed {

std::string version_text(std::string_view program) {
    std::string text = std::string(program) + " " + kVersionText + "\n";
    std::string stand_ins;
    for (const PayloadShape& shape : kPayloadShapes) {
        if (payload_is_stand_in(shape.id)) {
            // The separator precedes each name but the first, so A and B give "A, B".
            stand_ins += (stand_ins.empty() ? "" : ", ") + std::string(shape.name);
        }
    }
    if (!stand_ins.empty()) {
        text += "Stand-in node programs, images for testing only: " + stand_ins + "\n";
    }
    return text;
}

} // namespace rezed
