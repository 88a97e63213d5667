// The values a parameter file can give each configuration field, as the
// checks and the parameter-file recovery both hold them against the image.
#pragma once

#include <cstdint>

namespace rezed {

inline constexpr std::uint8_t kMaxMasterSpeed = 4; // 16 MHz
inline constexpr std::uint8_t kMaxSsid = 15;
inline constexpr std::uint8_t kSsidByteBase = 0x30; // SSID byte of SSID 0
inline constexpr std::uint8_t kMinInfoboxTimeout = 60;
inline constexpr std::uint16_t kMinBaud = 3;    // hundreds
inline constexpr std::uint16_t kMaxBaud = 1152; // hundreds
inline constexpr std::uint8_t kSsidTakenAway = 99;
inline constexpr std::uint8_t kNoUserSsid = 0xFF; // as supplied
inline constexpr std::uint8_t kDefaultTxDelay = 25;
inline constexpr std::uint16_t kDefaultSysopNumber = 0xFFFF; // as supplied

} // namespace rezed
