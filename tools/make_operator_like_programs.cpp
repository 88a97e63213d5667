// Writes operator-like node programs (stand-ins that no longer say so) into a directory, for a
// second build tree that carries them in place of the stand-ins:
//
//   make_operator_like_programs <stand-in directory> <output directory> <program name>...

#include "payload/payload_checks.h"
#include "platform/file_image.h"
#include "tools/operator_like_program.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: make_operator_like_programs <stand-in directory> "
                             "<output directory> <program name>...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const rezed::PayloadShape* shape = rezed::find_payload_shape(argv[i]);
        if (shape == nullptr) {
            std::fprintf(stderr, "make_operator_like_programs: no node program %s\n", argv[i]);
            return 1;
        }
        const std::string file = std::string(argv[i]) + std::string(rezed::kPayloadFileSuffix);
        const std::string from = std::string(argv[1]) + "/" + file;
        const std::string to = std::string(argv[2]) + "/" + file;
        std::optional<std::vector<std::uint8_t>> bytes = rezed::read_whole_file(from.c_str());
        if (!bytes) {
            std::fprintf(stderr, "make_operator_like_programs: cannot read %s\n", from.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> program =
            rezed::operator_like_program(*shape, std::move(*bytes));
        if (!rezed::write_whole_file(to.c_str(), program)) {
            std::fprintf(stderr, "make_operator_like_programs: cannot write %s\n", to.c_str());
            return 1;
        }
    }
    return 0;
}
