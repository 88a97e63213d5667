#include "image/call_field.h"

#include "platform/ascii.h"
#include "platform/decimal_number.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rezed {

bool is_call_character(char c) {
    return is_letter(c) || is_digit(c) || c == '?';
}

void parse_call(const char* pos, CallFieldRef call) {
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        if (is_call_character(*pos)) {
            call[i] = static_cast<std::uint8_t>(to_upper_ascii(*pos));
            ++pos;
        } else {
            call[i] = ' ';
        }
    }
    // The SSID keeps only the low four bits of whatever number follows,
    // however large or negative, as the node has always taken it.
    call[kCallSsidByte] =
        *pos == '-' ? static_cast<std::uint8_t>((read_number(pos + 1) & 0x0F) | 0x30) : 0;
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
