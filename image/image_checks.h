// The checks that tell whether a binary image file is what the compiler
// writes: each one looks at one region and says what it expected there and
// what it found.
#pragma once

#include "image/binary_image_file.h"
#include "image/master_identification.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rezed {

enum class CheckId {
    dump, // a text dump's records: each fault or gap, or that they cover the image once
    file_size,
    ax25_records,
    terminal_records,
    fill,
    channel_mode_table,
    config_area,
    master_program,
    io_window,
    image_checksum,
    master_speed,
    ssid_range,
    compress,
    infobox_timeout,
    channel_baud,
    channel_flags,
    link_routes,
    link_parameters,
    ax25_identity,
    terminal_identity,
};

// passed and failed decide the exit status; noted only informs (another node program, a gap of a
// text dump filled as asked).
enum class CheckStatus { passed, failed, noted };

struct CheckFinding {
    CheckId id;
    CheckStatus status;
    std::string region; // what was looked at, with its place in the image
    std::string expected;
    std::string found;
};

// The first check: whether a file of this many bytes can be an image at all;
// nullopt stands for a size beyond 65,536 that cannot be told exactly.
CheckFinding check_file_size(std::optional<std::uintmax_t> size);

// Every other check, in the order they are reported.
std::vector<CheckFinding> check_image(const BinaryImage& image, const MasterIdentity& master);

// The finding of the check with this id; nullptr when it was not run.
const CheckFinding* find_check(const std::vector<CheckFinding>& findings, CheckId id);

// Whether any finding failed.
bool any_failed(const std::vector<CheckFinding>& findings);

// The findings as the report's closing lines, ending with the verdict.
std::string render_findings(const std::vector<CheckFinding>& findings);

} // namespace rezed
