/*
 * Loads files whole, in binary mode, for tests to compare. read_source_file turns a failed read
 * into empty text, so its callers cannot tell a missing file from an empty one.
 */
#include "tests/support/test_texts.h"

#include <fstream>
#include <iterator>

namespace rezed::test {

std::optional<std::string> read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string read_source_file(const std::string& relative) {
    return read_file_text(std::string(REZED_SOURCE_DIR) + "/" + relative).value_or("");
}

std::string joined(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

} // namespace rezed::test
