// The limits the commands test against and reading an image back holds again,
// named for the handlers; each is taken from its row of the field table.
#pragma once

#include "image/config_fields.h"
#include "payload/payload_set.h"

#include <cstdint>

namespace rezed {

// The master's clock: stored value times kSpeedFactor is MHz.
inline constexpr std::uint8_t kSpeedFactor = config_field(FieldId::master_speed).scale;
inline constexpr std::uint8_t kMaxMasterSpeed = config_field(FieldId::master_speed).valid.high;
inline constexpr std::uint8_t kMaxSsid = config_field(FieldId::ssid_high).valid.high;
inline constexpr std::uint8_t kSsidByteBase = 0x30; // SSID byte of SSID 0 in a CallField
// Channels, and so the ports of link rows, are 0 to this.
inline constexpr int kLastChannel = static_cast<int>(kChannelCount) - 1;
inline constexpr std::uint8_t kMinInfoboxTimeout = config_field(FieldId::infobox_timeout).valid.low;
inline constexpr std::uint8_t kMaxInfoboxTimeout =
    config_field(FieldId::infobox_timeout).valid.high;
inline constexpr std::uint16_t kMinBaud = config_field(FieldId::channel_baud).valid.low;
inline constexpr std::uint16_t kMaxBaud = config_field(FieldId::channel_baud).valid.high;
// channel_baud holds the rate in hundreds of baud.
inline constexpr std::uint16_t kBaudUnit = 100;
// PARMS s leaves this in a channel whose SSID it took away.
inline constexpr std::uint8_t kSsidTakenAway = 99;
inline constexpr std::uint8_t kSsidUnset = config_field(FieldId::channel_ssid).valid.other;
static_assert(kSsidUnset == kErasedByte, "an unset user SSID is the byte as supplied");
// A channel_ssid byte at or above this holds no user SSID (unset or taken away).
inline constexpr std::uint8_t kNoUserSsidFrom = kMaxSsid + 1;
inline constexpr std::uint8_t kDefaultTxDelay = 25;
inline constexpr std::uint16_t kDefaultSysopNumber = 0xFFFF; // as supplied

} // namespace rezed
