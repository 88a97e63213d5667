// A call sign as the node stores it: six call characters (upper case,
// left-aligned, blank-padded) and an SSID byte, 0 when no SSID was written,
// otherwise 0x30 + SSID.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rezed {

inline constexpr std::size_t kCallFieldSize = 7;
inline constexpr std::size_t kCallCharacters = 6;
inline constexpr std::size_t kCallSsidByte = 6;
// format_call never writes more: six escaped bytes, "-15" and the NUL.
inline constexpr std::size_t kCallTextSize = 16;

// A call field in place, inside a configuration block or a local.
using CallFieldRef = std::span<std::uint8_t, kCallFieldSize>;
using ConstCallFieldRef = std::span<const std::uint8_t, kCallFieldSize>;
// A call field of its own, for a call read from a line.
using CallField = std::array<std::uint8_t, kCallFieldSize>;
using CallText = std::array<char, kCallTextSize>;

// Letter, digit or '?': the characters a call sign is made of.
bool is_call_character(char c);
// Fills call from the text at pos (six call characters, then an optional
// "-SSID"); gives the position behind the call characters, where a line's
// word goes on. The terminating NUL is never passed.
const char* parse_call(const char* pos, CallFieldRef call);
// Writes the display text of call into text: control bytes as ^X, blanks
// left out, "-n" for an SSID other than 0.
void format_call(ConstCallFieldRef call, CallText& text);
// True when the two fields name different stations; a field without SSID
// matches the same call with any SSID.
bool call_differs(ConstCallFieldRef a, ConstCallFieldRef b);
// The SSID half of call_differs: true when two SSID bytes tell stations with
// the same call characters apart.
bool ssids_differ(std::uint8_t a, std::uint8_t b);
// Copies the seven bytes of source into destination.
void copy_call(CallFieldRef destination, ConstCallFieldRef source);

} // namespace rezed
