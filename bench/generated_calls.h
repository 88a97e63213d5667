// The calls of the generated networks of the benchmarks.
#pragma once

#include <string>

namespace rezed::bench {

// The two letters of prefix and four base-36 digits of index: six call characters, for up to
// 1,679,616 nodes.
inline std::string generated_call(const char* prefix, unsigned index) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text = std::string(prefix) + "0000";
    for (std::size_t at = text.size(); at > 2; index /= 36) {
        text[--at] = digits[index % 36];
    }
    return text;
}

} // namespace rezed::bench
