// The values a parameter file can give the configuration fields: the
// commands test against them, and reading an image back holds them again.
#pragma once

#include <cstdint>

namespace rezed {

inline constexpr std::uint8_t kMaxMasterSpeed = 4; // 16 MHz
inline constexpr std::uint8_t kMaxSsid = 15;
inline constexpr std::uint8_t kSsidByteBase = 0x30; // SSID byte of SSID 0
inline constexpr std::uint8_t kMinInfoboxTimeout = 60;
// Baud rates in hundreds: 300 to 115200 baud.
inline constexpr std::uint16_t kMinBaud = 3;
inline constexpr std::uint16_t kMaxBaud = 1152;
// PARMS s leaves this in a channel whose SSID it took away.
inline constexpr std::uint8_t kSsidTakenAway = 99;
inline constexpr std::uint8_t kSsidUnset = 0xFF; // as supplied
// A channel_ssid byte at or above this holds no user SSID (unset or taken away).
inline constexpr std::uint8_t kNoUserSsidFrom = 16;
inline constexpr std::uint8_t kDefaultTxDelay = 25;
inline constexpr std::uint16_t kDefaultSysopNumber = 0xFFFF; // as supplied

} // namespace rezed
