// Fuzz target for the call-field operations. The input is read twice: as the text a parameter
// line holds at a call sign (NUL-terminated, in a buffer of exactly that size, so that a read past
// the NUL is caught), and its first seven bytes as a call field of any content, as a damaged or
// hand-made image could hold it.
#include "fuzz/fuzz_property.h"
#include "image/call_field.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rezed {
namespace {

// format_call into a buffer of exactly kCallTextSize bytes; the text must end inside it.
CallText formatted(ConstCallFieldRef call) {
    CallText text;
    text.fill('\x7F');
    format_call(call, text);
    require(std::memchr(text.data(), '\0', text.size()) != nullptr,
            "format_call ends its text within 16 bytes");
    return text;
}

bool same_text(const CallText& a, const CallText& b) {
    return std::strcmp(a.data(), b.data()) == 0;
}

void check_any_field(const CallField& field) {
    formatted(field);
    require(!call_differs(field, field), "a field never differs from itself");
}

// A parsed call holds call characters, upper case, then blanks only, and an SSID byte of
// 0 or 0x30 to 0x3F.
void check_parsed_shape(const CallField& call) {
    bool padding = false;
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        const char c = static_cast<char>(call[i]);
        if (c == ' ') {
            padding = true;
            continue;
        }
        require(!padding, "blanks only pad the end of a parsed call");
        require(is_call_character(c) && !(c >= 'a' && c <= 'z'),
                "a parsed call holds upper-case call characters");
    }
    const std::uint8_t ssid = call[kCallSsidByte];
    require(ssid == 0 || (ssid >= 0x30 && ssid <= 0x3F), "a parsed SSID byte is 0 or 0x30 + SSID");
}

// What format_call shows reads back as the same station: the same call characters, the same
// SSID but for an explicit SSID 0, which is not shown.
void check_round_trip(const CallField& call) {
    const CallText text = formatted(call);
    CallField again{};
    parse_call(text.data(), again);
    require(std::equal(call.begin(), call.begin() + kCallCharacters, again.begin()),
            "the call characters survive format_call and parse_call");
    const std::uint8_t ssid = call[kCallSsidByte];
    require(again[kCallSsidByte] == (ssid == 0x30 ? 0 : ssid),
            "the SSID survives format_call and parse_call");
    require(!call_differs(call, again) && !call_differs(again, call),
            "a call read back from its text names the same station");
    require(same_text(formatted(again), text), "reading back a call's text shows the same text");
}

void check_pair(const CallField& a, const CallField& b) {
    require(call_differs(a, b) == call_differs(b, a), "call_differs does not depend on the order");
    CallField copy{};
    copy_call(copy, a);
    require(copy == a, "copy_call copies all seven bytes");
}

} // namespace
} // namespace rezed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rezed;
    const auto text = std::make_unique<char[]>(size + 1);
    std::copy(data, data + size, text.get());
    text[size] = '\0';
    CallField parsed{};
    parse_call(text.get(), parsed);
    check_parsed_shape(parsed);
    check_any_field(parsed);
    check_round_trip(parsed);

    CallField raw{};
    std::copy(data, data + std::min(size, raw.size()), raw.begin());
    check_any_field(raw);
    check_pair(parsed, raw);
    return 0;
}
