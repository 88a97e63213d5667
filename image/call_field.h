// A call sign as the node stores it: six call characters (upper case,
// left-aligned, blank-padded) and an SSID byte, 0 when no SSID was written,
// otherwise 0x30 + SSID.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A call field held in one word, for the lines that only compare and store it: byte i of the
// field in bits 8i to 8i + 7, so that the SSID byte is the top byte of the seven.
using PackedCall = std::uint64_t;

// A call read from a line as parse_call reads it: the field packed, and the position behind
// the call characters.
struct ReadCall {
    const char* end;
    PackedCall field;
};

// Letter, digit or '?': the characters a call sign is made of.
bool is_call_character(char c);
// Fills call from the text at pos (six call characters, then an optional
// "-SSID"); gives the position behind the call characters, where a line's
// word goes on. The terminating NUL is never passed.
const char* parse_call(const char* pos, CallFieldRef call);
// parse_call giving the field in registers rather than in memory.
ReadCall read_call(const char* pos);
// The field of call, packed.
inline PackedCall load_call(ConstCallFieldRef call) {
    // Spelt out byte by byte, the compiler makes it one load of four bytes and three of one: a
    // copy into the word went through memory.
    PackedCall field = 0;
#pragma GCC unroll 7
    for (std::size_t i = 0; i < kCallFieldSize; ++i) {
        field |= PackedCall{call[i]} << (8 * i);
    }
    return field;
}
// Writes the packed field into call.
inline void store_call(CallFieldRef call, PackedCall field) {
    // Where the word lies in memory as the field does, two stores write it.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(call.data(), &field, kCallFieldSize);
    } else {
        for (std::size_t i = 0; i < kCallFieldSize; ++i) {
            call[i] = static_cast<std::uint8_t>(field >> (8 * i));
        }
    }
}
// The six call characters of a packed field, its SSID byte cleared.
constexpr PackedCall call_characters(PackedCall field) {
    return field & ((PackedCall{1} << (8 * kCallCharacters)) - 1);
}
// The SSID byte of a packed field.
constexpr std::uint8_t ssid_byte(PackedCall field) {
    return static_cast<std::uint8_t>(field >> (8 * kCallSsidByte));
}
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
