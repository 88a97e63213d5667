// Writes a generated network for the rezed-net benchmark of bench/run.sh: a
// square grid of nodes, each linked to its neighbours on the ports 1 (north),
// 2 (east), 3 (south) and 4 (west) at 1200 baud, which checks without a finding.
#include "bench/generated_calls.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Four base-36 digits follow the prefix, so index 37 gives QG0011.
std::string call(unsigned index) {
    return rezed::bench::generated_call("QG", index);
}

// Nodes are numbered row by row: with side 3, row 1, column 0 is index 3, and it links to 0 on
// port 1, 4 on port 2 and 6 on port 3. Every node gets all four MODE lines, even where the edge
// leaves a port without a link.
std::string node_file(unsigned side, unsigned row, unsigned column) {
    std::string text = "MYCALL " + call(row * side + column) + " 0 3\nSPEED 8\n";
    for (int port = 1; port <= 4; ++port) {
        text += "MODE " + std::to_string(port) + " 1200\n";
    }
    text += "PARMS s 0 1\n";
    const auto link = [&](int port, unsigned r, unsigned c) {
        text += "LINKS " + std::to_string(port) + " " + call(r * side + c) + "\n";
    };
    // The coordinates are unsigned, so row - 1 would wrap at row 0; the test has to come first.
    // Each link is answered from the other end on the opposite port, 1 with 3 and 2 with 4.
    if (row > 0) {
        link(1, row - 1, column);
    }
    if (column + 1 < side) {
        link(2, row, column + 1);
    }
    if (row + 1 < side) {
        link(3, row + 1, column);
    }
    if (column > 0) {
        link(4, row, column - 1);
    }
    return text + "END\n";
}

} // namespace

int main(int argc, char** argv) {
    const unsigned side = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
    // 1296 * 1296 is 36 to the 4th, the last size at which every call is distinct. Text that is no
    // number parses as 0 and lands here too.
    if (side == 0 || side > 1296) {
        std::fprintf(stderr, "usage: make_network <directory> <nodes per side, 1 to 1296>\n");
        return 2;
    }
    for (unsigned row = 0; row < side; ++row) {
        for (unsigned column = 0; column < side; ++column) {
            const std::string path =
                std::string(argv[1]) + "/" + call(row * side + column) + ".PAR";
            const std::string text = node_file(side, row, column);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            const bool written =
                file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
            // fclose reports what fails when the buffer is flushed, and runs even after a short
            // write.
            if (file == nullptr || std::fclose(file) != 0 || !written) {
                std::perror(path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
