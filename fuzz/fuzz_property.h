// What every fuzz target does when a property breaks: says which, and aborts,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rezed {

// Aborts with the property and detail on standard error unless holds.
inline void require(bool holds, const char* property, const std::string& detail = "") {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s %s\n", property, detail.c_str());
        std::abort();
    }
}

} // namespace rezed
