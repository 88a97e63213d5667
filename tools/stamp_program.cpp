// Build step: stamps a linked executable with its check value.
#include <cstdio>

#include "driver/program_stamp.h"

// Exit status 2 means wrong usage, 1 a file that could not be read or written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stamp_program <executable>\n");
        return 2;
    }
    switch (rezed::stamp_file(argv[1])) {
    case rezed::StampOutcome::stamped:
    // An executable whose stamp already matches counts as success, so repeating the step does not
    // fail the build.
    case rezed::StampOutcome::already_stamped:
        return 0;
    case rezed::StampOutcome::not_read:
        std::fprintf(stderr, "stamp_program: cannot read %s\n", argv[1]);
        return 1;
    case rezed::StampOutcome::not_written:
        std::fprintf(stderr, "stamp_program: cannot write %s\n", argv[1]);
        return 1;
    }
    return 1;
}
