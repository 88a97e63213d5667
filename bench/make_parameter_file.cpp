// Writes a generated parameter file for the whole-run benchmarks of bench/run.sh.
#include "bench/parameter_files.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The file of a kind, or nullopt for a kind that does not exist.
std::optional<std::string> make_file(std::string_view kind, std::size_t lines, std::uint64_t seed) {
    // The seed has no effect on this kind, nor on errors.
    if (kind == "mixed") {
        return rezed::bench::mixed_parameter_file(lines);
    }
    if (kind == "shuffled") {
        return rezed::bench::shuffled_parameter_file(lines, seed);
    }
    if (kind == "random") {
        return rezed::bench::random_parameter_file(lines, seed);
    }
    // Both kinds draw the same lines from the same seed; grouped only sorts them by kind, so the
    // two files differ in order alone.
    if (kind == "plain" || kind == "grouped") {
        return rezed::bench::plain_parameter_file(lines, seed, kind == "grouped");
    }
    // Exactly the lines asked for, without head or END. The other kinds never go below 13 lines:
    // 12 of head, then END.
    if (kind == "errors") {
        return rezed::bench::error_parameter_file(lines);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // The seed is the optional last argument and defaults to 1. A wrong argument count and an
    // unknown kind both end as nullopt, before the output file is opened and truncated.
    const std::optional<std::string> made =
        argc == 4 || argc == 5 ? make_file(argv[1], std::strtoul(argv[2], nullptr, 10),
                                           argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1)
                               : std::nullopt;
    if (!made) {
        std::fprintf(
            stderr,
            "usage: make_parameter_file mixed|shuffled|random|plain|grouped|errors <lines> <file> "
            "[seed]\n");
        return 2;
    }
    const std::string& text = *made;
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even when the write fell short.
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
