// Texts as JSON for the records that tools read (--diagnostics=json): every string valid UTF-8,
// and a file name that is not kept reversibly beside it.
#pragma once

#include <string>
#include <string_view>

namespace rezed {

// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_utf8(std::string_view text);

// text as a JSON string, quotes included: valid UTF-8 as it stands, '"', '\' and the control
// characters escaped, each byte that is no part of valid UTF-8 as U+FFFD.
std::string json_string(std::string_view text);

// The members that name a file: "file":NAME and, when the name is not valid UTF-8 (so that NAME
// had to replace bytes), "file_hex": its bytes as pairs of lower-case hex digits, from which the
// name is had back exactly.
std::string json_file_members(std::string_view path);

} // namespace rezed
