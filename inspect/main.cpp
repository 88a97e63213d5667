// rezed-inspect: reads a binary image file back, checks it, reports its
// configuration, recovers its parameter file or its node programs.
#include "inspect/inspect_run.h"

int main(int argc, char** argv) {
    return rezed::run_inspect(argc, argv);
}
