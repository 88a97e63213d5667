// Reading a client's JSON without trusting its shape: each accessor gives nothing where the
// member is missing or of another type, so that no message can make the library throw.
#pragma once

#include "lsp/protocol_json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rezed::lsp {

// The member key of value, or nullptr when value is no object or lacks it.
const Json* member(const Json& value, const char* key);
// The member as a string, or nullopt.
std::optional<std::string> string_member(const Json& value, const char* key);
// The member as an integer from 0 up, or nullopt.
std::optional<std::uint64_t> count_member(const Json& value, const char* key);
// Whether the member is an integer (also one below 0), as a version may be.
std::optional<std::int64_t> integer_member(const Json& value, const char* key);

// Content with every byte that begins no valid UTF-8 sequence replaced by U+FFFD, so that a
// document with such a byte parses as the text the client meant.
std::string valid_utf8(std::string_view content);

} // namespace rezed::lsp
