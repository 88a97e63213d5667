#include "driver/run_sequence.h"

int main(int argc, char** argv) {
    return rezed::run_rezed(argc, argv);
}
