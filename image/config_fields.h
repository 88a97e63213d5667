// The configuration block's fields as one table: where each lies, how wide it
// is, in which byte order the 6809 keeps it, what one stored unit means to the
// operator, and which values a parameter file can give it. The block's view,
// the handlers' limits, the image checks, the list report and the recovered
// parameter file all take what they need from these rows.
#pragma once

#include "image/call_field.h"

#include <cstddef>
#include <cstdint>

namespace rezed {

inline constexpr std::size_t kConfigBlockSize = 300;
inline constexpr std::size_t kChannelCount = 16;
inline constexpr std::size_t kLinkRowCount = 20;
inline constexpr std::size_t kLinkEntrySize = 9;

// How a field's value is laid out in its bytes.
enum class FieldOrder : std::uint8_t {
    byte,       // one byte
    high_first, // 16 bits, high byte first: the 6809's own order
    low_first,  // 16 bits, low byte first (channel_flags only)
    call,       // a CallField
    link_row,   // a LinkEntry
};

// The values that a file which compiles can leave in a field: low to high, and `other` beside
// them (what the field keeps when no command set it), where kNoOther says none.
struct FieldValues {
    std::uint32_t low;
    std::uint32_t high;
    std::int32_t other;
};
inline constexpr std::int32_t kNoOther = -1;

struct ConfigField {
    const char* name;
    std::size_t offset;
    std::size_t width;  // bytes of one value
    std::size_t count;  // values: 1, or one per channel or link row
    FieldOrder order;
    std::uint8_t scale; // the operator's units per stored unit: MHz for master_speed
    FieldValues valid;  // {0, 0, kNoOther} where a field takes any bytes
};

enum class FieldId : std::size_t {
    mycall,
    byte_7,
    ssid_low,
    ssid_high,
    sysop_number,
    io_bits,
    compress,
    infobox_timeout,
    master_speed,
    mail_call,
    channel_ssid,
    channel_txd,
    channel_flags,
    channel_baud,
    links,
};

// In FieldId order, back to back from offset 0: the master's layout, so it never moves.
inline constexpr ConfigField kConfigFields[] = {
    {"mycall", 0, kCallFieldSize, 1, FieldOrder::call, 1, {0, 0, kNoOther}},
    {"byte 7", 7, 1, 1, FieldOrder::byte, 1, {0, 0, kNoOther}},
    {"ssid_low", 8, 1, 1, FieldOrder::byte, 1, {0, 15, kNoOther}},
    {"ssid_high", 9, 1, 1, FieldOrder::byte, 1, {0, 15, kNoOther}},
    {"sysop_number", 10, 2, 1, FieldOrder::high_first, 1, {0, 0xFFFF, kNoOther}},
    {"io_bits", 12, 2, 1, FieldOrder::high_first, 1, {0, 0xFFFF, kNoOther}},
    {"compress", 14, 1, 1, FieldOrder::byte, 1, {0, 1, kNoOther}},
    // Minutes; 0 = no infobox timeout.
    {"infobox_timeout", 15, 1, 1, FieldOrder::byte, 1, {60, 255, 0}},
    // The master's clock is 4, 8, 12 or 16 MHz, kept in steps of 4; 0 (undefined) never compiles.
    {"master_speed", 16, 1, 1, FieldOrder::byte, 4, {1, 4, kNoOther}},
    {"mail_call", 17, kCallFieldSize, 1, FieldOrder::call, 1, {0, 0, kNoOther}},
    // The user SSID of each channel; 0xFF as supplied = none.
    {"channel_ssid", 24, 1, kChannelCount, FieldOrder::byte, 1, {0, 15, 0xFF}},
    {"channel_txd", 40, 1, kChannelCount, FieldOrder::byte, 1, {0, 255, kNoOther}},
    {"channel_flags", 56, 2, kChannelCount, FieldOrder::low_first, 1, {0, 0xFFFF, kNoOther}},
    // Hundreds of baud, 300 to 115200 baud; 0 = channel not defined.
    {"channel_baud", 88, 2, kChannelCount, FieldOrder::high_first, 1, {3, 1152, 0}},
    {"links", 120, kLinkEntrySize, kLinkRowCount, FieldOrder::link_row, 1, {0, 0, kNoOther}},
};

// The row of field id.
constexpr const ConfigField& config_field(FieldId id) {
    return kConfigFields[static_cast<std::size_t>(id)];
}

// The first byte past the field's last value.
constexpr std::size_t field_end(const ConfigField& field) {
    return field.offset + field.width * field.count;
}

// The table covers the block exactly, each row starting where the one before ends.
constexpr bool fields_tile_the_block() {
    std::size_t at = 0;
    for (const ConfigField& field : kConfigFields) {
        if (field.offset != at) {
            return false;
        }
        at = field_end(field);
    }
    return at == kConfigBlockSize;
}
static_assert(fields_tile_the_block());
static_assert(sizeof kConfigFields / sizeof kConfigFields[0] ==
              static_cast<std::size_t>(FieldId::links) + 1);

// Byte offsets of the fields, for whoever addresses one directly.
namespace config_offset {
inline constexpr std::size_t mycall = config_field(FieldId::mycall).offset;
inline constexpr std::size_t ssid_low = config_field(FieldId::ssid_low).offset;
inline constexpr std::size_t ssid_high = config_field(FieldId::ssid_high).offset;
inline constexpr std::size_t sysop_number = config_field(FieldId::sysop_number).offset;
inline constexpr std::size_t io_bits = config_field(FieldId::io_bits).offset;
inline constexpr std::size_t compress = config_field(FieldId::compress).offset;
inline constexpr std::size_t infobox_timeout = config_field(FieldId::infobox_timeout).offset;
inline constexpr std::size_t master_speed = config_field(FieldId::master_speed).offset;
inline constexpr std::size_t mail_call = config_field(FieldId::mail_call).offset;
inline constexpr std::size_t channel_ssid = config_field(FieldId::channel_ssid).offset;
inline constexpr std::size_t channel_txd = config_field(FieldId::channel_txd).offset;
inline constexpr std::size_t channel_flags = config_field(FieldId::channel_flags).offset;
inline constexpr std::size_t channel_baud = config_field(FieldId::channel_baud).offset;
inline constexpr std::size_t links = config_field(FieldId::links).offset;
} // namespace config_offset

} // namespace rezed
