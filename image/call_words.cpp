#include "image/call_words.h"

#include "image/config_limits.h"
#include "platform/text_format.h"

namespace rezed {

namespace {

// What parse_call stores: upper-case letters, digits and '?'.
bool is_stored_call_character(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '?';
}

// "" for no SSID, "-n" for SSID byte 0x30 + n; nullopt for a byte no line stores.
std::optional<std::string> ssid_suffix(std::uint8_t ssid_byte) {
    if (ssid_byte == 0) {
        return std::string();
    }
    if ((ssid_byte & 0xF0) != kSsidByteBase) {
        return std::nullopt;
    }
    return format_text("-%d", ssid_byte & 0x0F);
}

} // namespace

std::optional<std::string> call_characters(ConstCallFieldRef call) {
    std::string text;
    std::size_t i = 0;
    for (; i < kCallCharacters && is_stored_call_character(call[i]); ++i) {
        text += static_cast<char>(call[i]);
    }
    for (; i < kCallCharacters; ++i) {
        if (call[i] != ' ') {
            return std::nullopt;
        }
    }
    return text;
}

std::optional<std::string> call_word(ConstCallFieldRef call) {
    const std::optional<std::string> characters = call_characters(call);
    const std::optional<std::string> suffix = ssid_suffix(call[kCallSsidByte]);
    if (!characters || !suffix) {
        return std::nullopt;
    }
    // Six blanks without SSID come from a word that holds no call character.
    const std::string word = *characters + *suffix;
    return word.empty() ? std::string(".") : word;
}

std::string shown_call(ConstCallFieldRef call) {
    CallText text;
    format_call(call, text);
    return text.data();
}

std::string link_call_text(ConstCallFieldRef call) {
    return shown_call(call) + (call[kCallSsidByte] == kSsidByteBase ? "-0" : "");
}

} // namespace rezed
