// The start-up banner as every run prints it before anything else, for the
// tests that compare a run's whole standard error.
#pragma once

#include <string>

namespace rezed::test {

// The banner as an operator's console shows it in code page 437: an empty
// line, a double-line frame 77 columns wide around six rows, an empty line.
inline std::string expected_banner() {
    const std::string horizontal(75, '\xCD');
    auto row = [](const std::string& text) {
        return "\xBA" + text + std::string(75 - text.size(), ' ') + "\xBA\n";
    };
    return "\n"
           "\xC9" +
           horizontal + "\xBB\n" +
           row("            KIVO/Koravel V3.3f  ") + // version left-aligned in six columns
           row("") + row("") + row("") + row("") + row("") + "\xC8" + horizontal +
           "\xBC\n"
           "\n";
}

} // namespace rezed::test
