/*
 * Checking and quoting both step through the text with one strict decoder, so they agree on which
 * bytes are bad. Quoting turns each bad byte into a replacement character, which loses its value.
 * A path that fails the check therefore also gets its raw bytes in hex.
 */
#include "platform/json_text.h"

#include <cstdint>
#include <cstdio>

namespace rezed {

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when the bytes there are none.
std::size_t sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t low = 0; // the least code point of that length: shorter forms are overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        low = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        low = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        low = 0x10000;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off at the end is invalid
    // and nothing past the text is read.
    if (at + length > text.size()) {
        return 0;
    }
    // Keeps the lead's payload bits: for length 3 the mask is 0x0F, so E2 82 AC gives 0x2, 0x82,
    // then 0x20AC.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < low || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
        const char c = text[at];
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            // Skipping one byte keeps a valid character after a bad lead: C3 41 gives U+FFFD, then
            // A.
            at += 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out + "\"";
}

std::string json_file_members(std::string_view path) {
    std::string members = "\"file\":" + json_string(path);
    if (!is_utf8(path)) {
        members += ",\"file_hex\":\"";
        for (const char c : path) {
            char pair[3];
            // Where char is signed, 0x80 without the cast would format as ffffff80 and be cut to
            // ff.
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
            members += pair;
        }
        members += '"';
    }
    return members;
}

} // namespace rezed
