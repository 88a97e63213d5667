/*
 * Looks up members of a JSON value and tests their type before reading them, because the library's
 * typed getters throw on a mismatch. The typed accessors all go through member, so a value that is
 * no object and a missing key end the same way for them. valid_utf8 stands apart and repairs raw
 * text before it is parsed.
 */
#include "lsp/json_access.h"

#include "lsp/text_positions.h"

namespace rezed::lsp {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

const Json* member(const Json& value, const char* key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    // The pointer leads into value, so it is good only as long as value lives unchanged.
    return found == value.end() ? nullptr : &*found;
}

std::optional<std::string> string_member(const Json& value, const char* key) {
    const Json* found = member(value, key);
    if (found == nullptr || !found->is_string()) {
        return std::nullopt;
    }
    return found->get_ref<const std::string&>();
}

std::optional<std::uint64_t> count_member(const Json& value, const char* key) {
    const Json* found = member(value, key);
    // An unsigned number is also an integer to the library. The unsigned test comes before the
    // read as int64_t, since 2^63 read that way would look negative and be refused.
    if (found == nullptr || !found->is_number_integer() ||
        (found->is_number_integer() && !found->is_number_unsigned() &&
         found->get<std::int64_t>() < 0)) {
        return std::nullopt;
    }
    return found->get<std::uint64_t>();
}

std::optional<std::int64_t> integer_member(const Json& value, const char* key) {
    const Json* found = member(value, key);
    if (found == nullptr || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

std::string valid_utf8(std::string_view content) {
    std::string text;
    text.reserve(content.size());
    for (std::size_t at = 0; at < content.size();) {
        const Utf8Step step = utf8_step(content.substr(at));
        // A step of one byte over a byte from 0x80 up marks an invalid one: in "a\xFFb" only the
        // middle byte is replaced, and 3 bytes become 5.
        const bool valid = step.bytes > 1 || static_cast<unsigned char>(content[at]) < 0x80;
        if (valid) {
            text.append(content.substr(at, step.bytes));
        } else {
            text.append(kReplacementCharacter);
        }
        at += step.bytes;
    }
    return text;
}

} // namespace rezed::lsp
