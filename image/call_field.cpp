#include "image/call_field.h"

#include "image/config_limits.h"

#include "platform/ascii.h"
#include "platform/decimal_number.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace rezed {

namespace {

// Every byte as a call field holds it: a call character upper-cased, any other byte 0. Every
// LINKS, MYCALL and MAIL line reads its calls through it, one look-up a character.
constexpr std::array<std::uint8_t, 256> call_bytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c) {
        const char ch = static_cast<char>(c);
        if (is_letter(ch) || is_digit(ch) || ch == '?') {
            bytes[c] = static_cast<std::uint8_t>(to_upper_ascii(ch));
        }
    }
    return bytes;
}();

// Hands each call character at pos to put(index, byte), upper-cased, up to six: the first
// character that is none of a call's ends them. Gives the position behind them.
template <typename Put> const char* read_call_characters(const char* pos, Put put) {
    std::size_t length = 0;
    for (; length < kCallCharacters; ++length) {
        const std::uint8_t byte = call_bytes[static_cast<unsigned char>(pos[length])];
        if (byte == 0) {
            break;
        }
        put(length, byte);
    }
    return pos + length;
}

// The SSID byte of the suffix at pos, 0 without one. The SSID keeps only the low four bits of
// whatever number follows the hyphen, however large or negative, as the node has always taken it.
std::uint8_t ssid_byte_at(const char* pos) {
    return *pos == '-' ? static_cast<std::uint8_t>((read_number(pos + 1) & 0x0F) | kSsidByteBase)
                       : 0;
}

} // namespace

bool is_call_character(char c) {
    return call_bytes[static_cast<unsigned char>(c)] != 0;
}

const char* parse_call(const char* pos, CallFieldRef call) {
    // The blanks stay behind the characters. Stored as they are read: built in a register and
    // stored at once, MYCALL and MAIL lines took longer.
    std::fill_n(call.begin(), kCallCharacters, ' ');
    pos = read_call_characters(pos, [call](std::size_t at, std::uint8_t byte) { call[at] = byte; });
    call[kCallSsidByte] = ssid_byte_at(pos);
    return pos;
}

ReadCall read_call(const char* pos) {
    // Stored byte by byte and read back as a word, the field stalled every search of a LINKS
    // line: here it never leaves the register.
    PackedCall field = 0;
    const char* const end = read_call_characters(pos, [&field](std::size_t at, std::uint8_t byte) {
        field |= PackedCall{byte} << (8 * at);
    });
    const auto length = static_cast<std::size_t>(end - pos);
    field |= call_characters(0x2020202020202020u) & ~((PackedCall{1} << (8 * length)) - 1);
    return {end, field | PackedCall{ssid_byte_at(end)} << (8 * kCallSsidByte)};
}

void format_call(ConstCallFieldRef call, CallText& text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        const std::uint8_t byte = call[i];
        if (byte < 0x20) {
            text[length++] = '^';
            text[length++] = static_cast<char>(byte + 0x40);
        } else if (byte != ' ') {
            text[length++] = static_cast<char>(byte);
        }
    }
    text[length] = '\0';
    const int ssid = call[kCallSsidByte] & 0x0F;
    if (ssid != 0) {
        std::snprintf(text.data() + length, text.size() - length, "-%d", ssid);
    }
}

bool call_differs(ConstCallFieldRef a, ConstCallFieldRef b) {
    if (!std::equal(a.begin(), a.begin() + kCallCharacters, b.begin())) {
        return true;
    }
    return ssids_differ(a[kCallSsidByte], b[kCallSsidByte]);
}

bool ssids_differ(std::uint8_t a, std::uint8_t b) {
    if (a == 0 || b == 0) {
        return false;
    }
    return ((a ^ b) & 0x0F) != 0;
}

void copy_call(CallFieldRef destination, ConstCallFieldRef source) {
    if (destination.data() != source.data()) {
        std::memcpy(destination.data(), source.data(), kCallFieldSize);
    }
}

} // namespace rezed
