// Call fields turned back into the words of a parameter line that parse_call
// reads as exactly these seven bytes.
#pragma once

#include "image/call_field.h"

#include <optional>
#include <string>

namespace rezed {

// The call characters of call when a line can store them (call characters
// from the first byte on, then blanks only); nullopt otherwise.
std::optional<std::string> call_characters(ConstCallFieldRef call);

// The word parse_call turns into call, suffix included; nullopt when no word does.
std::optional<std::string> call_word(ConstCallFieldRef call);

// The call as format_call shows it, for messages.
std::string shown_call(ConstCallFieldRef call);

// The call of a link row as the reports show it: shown_call, with an SSID written as 0 shown
// as "-0", since a row tells SSID 0 from no SSID.
std::string link_call_text(ConstCallFieldRef call);

} // namespace rezed
