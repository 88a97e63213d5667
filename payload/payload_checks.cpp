#include "payload/payload_checks.h"

#include <algorithm>
#include <cstdio>

namespace rezed {
namespace {

constexpr bool shapes_follow_id_order() {
    for (std::size_t i = 0; i < kPayloadShapes.size(); ++i) {
        if (kPayloadShapes[i].id != static_cast<PayloadId>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(shapes_follow_id_order());

// Offset of the first byte in [begin, end) that is not erased, if any.
std::optional<std::size_t> first_unerased(std::span<const std::uint8_t> bytes, std::size_t begin,
                                          std::size_t end) {
    const auto* first = bytes.data() + begin;
    const auto* last = bytes.data() + end;
    const auto* hit = std::find_if(first, last, [](std::uint8_t b) { return b != kErasedByte; });
    if (hit == last) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(hit - bytes.data());
}

} // namespace

const PayloadShape& payload_shape(PayloadId id) {
    return kPayloadShapes[static_cast<std::size_t>(id)];
}

const PayloadShape* find_payload_shape(std::string_view name) {
    for (const PayloadShape& shape : kPayloadShapes) {
        if (shape.name == name) {
            return &shape;
        }
    }
    return nullptr;
}

bool carries_stand_in_marker(std::span<const std::uint8_t> bytes) {
    return std::search(bytes.begin(), bytes.end(), kStandInMarker.begin(), kStandInMarker.end()) !=
           bytes.end();
}

std::uint16_t load_record_sum(std::span<const std::uint8_t> data) {
    std::uint16_t sum = 0;
    for (std::uint8_t b : data) {
        sum = static_cast<std::uint16_t>(sum + b);
    }
    return sum;
}

std::vector<PayloadFinding>
check_master_image(std::span<const std::uint8_t, kMasterImageSize> image,
                   std::size_t config_area_size) {
    std::vector<PayloadFinding> findings;
    if (auto at = first_unerased(image, 0, config_area_size)) {
        findings.push_back({PayloadFault::config_area_not_erased, *at, image[*at], kErasedByte});
    }
    // The master's main entry begins right behind the area; an erased byte there means the
    // area of this file is longer than the compiler and the master assume.
    if (image[config_area_size] == kErasedByte) {
        findings.push_back({PayloadFault::config_area_too_long, config_area_size, kErasedByte, 0});
    }
    if (auto at = first_unerased(image, kIoWindowOffset, kIoWindowOffset + kIoWindowSize)) {
        findings.push_back({PayloadFault::io_window_not_erased, *at, image[*at], kErasedByte});
    }
    return findings;
}

std::optional<PayloadFinding> check_card_chain(std::span<const std::uint8_t> program) {
    std::size_t at = 0;
    while (true) {
        const std::size_t left = program.size() - at;
        if (left < kRecordTerminatorSize) {
            return PayloadFinding{PayloadFault::no_terminator, at, left, kRecordTerminatorSize};
        }
        const LoadRecordView record{program.data() + at};
        if (record.data_size() == 0) {
            const std::size_t behind = left - kRecordTerminatorSize;
            if (behind != 0) {
                return PayloadFinding{PayloadFault::terminator_before_end, at, behind, 0};
            }
            return std::nullopt;
        }
        // The record size is only read from the length word, so it is safe before the check.
        if (record.record_size() > left) {
            return PayloadFinding{PayloadFault::record_past_end, at, record.data_size(), left};
        }
        const std::uint16_t sum = load_record_sum(record.data());
        if (record.stored_sum() != sum) {
            return PayloadFinding{PayloadFault::record_bad_sum, at, record.stored_sum(), sum};
        }
        at += record.record_size();
    }
}

std::vector<PayloadFinding> check_payload(const PayloadShape& shape,
                                          std::span<const std::uint8_t> bytes) {
    if (bytes.size() != shape.size) {
        return {{PayloadFault::wrong_size, 0, bytes.size(), shape.size}};
    }
    if (shape.kind == PayloadKind::master_image) {
        return check_master_image(bytes.first<kMasterImageSize>(), shape.config_area_size);
    }
    if (auto finding = check_card_chain(bytes)) {
        return {*finding};
    }
    return {};
}

std::string describe_finding(const PayloadFinding& f) {
    char text[200];
    switch (f.fault) {
    case PayloadFault::wrong_size:
        std::snprintf(text, sizeof text, "the file is %zu bytes long, it must be %zu", f.found,
                      f.expected);
        break;
    case PayloadFault::config_area_not_erased:
        std::snprintf(text, sizeof text,
                      "configuration area not erased: byte 0x%04zX is 0x%02zX, not 0xFF", f.offset,
                      f.found);
        break;
    case PayloadFault::config_area_too_long:
        std::snprintf(text, sizeof text,
                      "configuration area longer than %zu bytes: byte 0x%04zX, where the master's "
                      "main entry begins, is 0xFF",
                      f.offset, f.offset);
        break;
    case PayloadFault::io_window_not_erased:
        std::snprintf(text, sizeof text,
                      "I/O window 0x7E00-0x7EFF not erased: byte 0x%04zX is 0x%02zX, not 0xFF",
                      f.offset, f.found);
        break;
    case PayloadFault::record_past_end:
        std::snprintf(text, sizeof text,
                      "load record at offset 0x%04zX with %zu data bytes runs past the end (%zu "
                      "bytes left)",
                      f.offset, f.found, f.expected);
        break;
    case PayloadFault::record_bad_sum:
        std::snprintf(text, sizeof text,
                      "load record at offset 0x%04zX has sum 0x%04zX, its data add up to 0x%04zX",
                      f.offset, f.found, f.expected);
        break;
    case PayloadFault::no_terminator:
        std::snprintf(text, sizeof text,
                      "load records end at offset 0x%04zX without the terminating zero word",
                      f.offset);
        break;
    case PayloadFault::terminator_before_end:
        std::snprintf(text, sizeof text,
                      "terminating zero word at offset 0x%04zX is not at the end: %zu bytes follow",
                      f.offset, f.found);
        break;
    }
    return text;
}

} // namespace rezed
