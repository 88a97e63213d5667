/*
 * Turns file URIs into paths and back, byte by byte, without looking at the disk. Decoding takes
 * off the scheme, the authority, and the query or fragment, in that order, and undoes the escapes
 * last. A URI need not come back spelled as it came: escapes are written with capital digits and
 * without "localhost".
 */
#include "lsp/file_uri.h"

#include "platform/ascii.h"

namespace rezed::lsp {

namespace {

constexpr std::string_view kScheme = "file://";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int hex_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    const char upper = to_upper_ascii(c);
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

bool is_unreserved(char c) {
    return is_letter(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
           c == '/';
}

} // namespace

std::optional<std::string> path_of_uri(std::string_view uri) {
    if (uri.size() < kScheme.size() ||
        upper_cased_ascii(uri.substr(0, kScheme.size())) != upper_cased_ascii(kScheme)) {
        return std::nullopt;
    }
    uri.remove_prefix(kScheme.size());
    const std::size_t path_start = uri.find('/');
    if (path_start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view authority = uri.substr(0, path_start);
    if (!authority.empty() && upper_cased_ascii(authority) != "LOCALHOST") {
        return std::nullopt;
    }
    uri.remove_prefix(path_start);
    // The cut comes before the decoding, so that an escaped "%3F" stays in the path as a question
    // mark.
    uri = uri.substr(0, uri.find_first_of("?#"));
    std::string path;
    for (std::size_t at = 0; at < uri.size(); ++at) {
        // "%41" gives 4 * 16 + 1 = 65, an 'A'. A '%' without two hex digits behind it, as in "%4"
        // at the end or "%zz", is kept as it stands.
        if (uri[at] == '%' && at + 2 < uri.size() && hex_value(uri[at + 1]) >= 0 &&
            hex_value(uri[at + 2]) >= 0) {
            path += static_cast<char>(hex_value(uri[at + 1]) * 16 + hex_value(uri[at + 2]));
            at += 2;
        } else {
            path += uri[at];
        }
    }
    if (path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

std::string uri_of_path(std::string_view path) {
    std::string uri(kScheme);
    for (const char c : path) {
        if (is_unreserved(c)) {
            uri += c;
        } else {
            // Where char is signed, a byte from 0x80 up would shift to a negative index; unsigned,
            // 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHexDigits[byte >> 4];
            uri += kHexDigits[byte & 0x0F];
        }
    }
    return uri;
}

} // namespace rezed::lsp
