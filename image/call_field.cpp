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

} // namespace

bool is_call_character(char c) {
    return call_bytes[static_cast<unsigned char>(c)] != 0;
}

const char* parse_call(const char* pos, CallFieldRef call) {
    // The first character that is none of a call's ends it; the blanks stay behind it.
    std::fill_n(call.begin(), kCallCharacters, ' ');
    std::size_t length = 0;
    for (; length < kCallCharacters; ++length) {
        const std::uint8_t byte = call_bytes[static_cast<unsigned char>(pos[length])];
        if (byte == 0) {
            break;
        }
        call[length] = byte;
    }
    pos += length;
    // The SSID keeps only the low four bits of whatever number follows,
    // however large or negative, as the node has always taken it.
    call[kCallSsidByte] =
        *pos == '-' ? static_cast<std::uint8_t>((read_number(pos + 1) & 0x0F) | kSsidByteBase) : 0;
    return pos;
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
