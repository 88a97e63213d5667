// Writes a generated parameter file for the whole-run benchmarks of bench/run.sh.
#include "bench/parameter_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "mixed") != 0 && std::strcmp(argv[1], "errors") != 0)) {
        std::fprintf(stderr, "usage: make_parameter_file mixed|errors <lines> <file>\n");
        return 2;
    }
    const std::size_t lines = std::strtoul(argv[2], nullptr, 10);
    const std::string text = std::strcmp(argv[1], "mixed") == 0
                                 ? rezed::bench::mixed_parameter_file(lines)
                                 : rezed::bench::error_parameter_file(lines);
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
