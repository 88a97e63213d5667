// rezed-net: checks the parameter files (or images) of many nodes against
// each other, reports what lies between them, and draws the network's map.
#include "net/net_run.h"

int main(int argc, char** argv) {
    return rezed::run_net(argc, argv);
}
