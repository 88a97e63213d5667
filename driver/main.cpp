#include "driver/run_sequence.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
    // Before anything opens a file, so that no output can take the console's place.
    if (!rezed::open_closed_standard_descriptors()) {
        return 1;
    }
    return rezed::run_rezed(argc, argv);
}
