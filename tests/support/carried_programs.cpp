#include "tests/support/carried_programs.h"

#include <string_view>

namespace rezed::test {

namespace {

constexpr std::string_view kStandIns = REZED_STAND_INS;

} // namespace

bool carried_as_stand_in(std::string_view name) {
    // Compares whole pieces, so part of a name does not match. For "A,B" the pieces start at 0 and
    // 2; the last one ends at size 3, and start 4 then ends the loop.
    for (std::size_t start = 0; start <= kStandIns.size();) {
        std::size_t end = kStandIns.find(',', start);
        if (end == std::string_view::npos) {
            end = kStandIns.size();
        }
        if (kStandIns.substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string stand_in_names() {
    std::string names;
    for (const char c : kStandIns) {
        names += c == ',' ? std::string(", ") : std::string(1, c);
    }
    return names;
}

std::string expected_version(std::string_view program) {
    const std::string stand_ins = stand_in_names();
    return std::string(program) + " 3.3f\n" +
           (stand_ins.empty()
                ? std::string()
                : "Stand-in node programs, images for testing only: " + stand_ins + "\n");
}

} // namespace rezed::test
