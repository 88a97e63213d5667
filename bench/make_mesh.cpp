// Writes a generated mesh network for the rezed-net benchmark of bench/run.sh: nodes on a
// square grid, each linked to its four grid neighbours (ports 1 to 4, 1200 baud) and to at
// most one neighbour on each diagonal (ports 5 and 6, 9600 baud), so 2 to 6 links a node, and
// every fourth node routing to the node two columns on via the one between. It checks without
// a finding: the benchmark measures the checks, reachability and routes included, not the
// printing of findings.
#include "bench/generated_calls.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string call(unsigned index) {
    return rezed::bench::generated_call("QM", index);
}

struct Grid {
    unsigned side;
    unsigned count;

    bool holds(long row, long column) const {
        return row >= 0 && column >= 0 && row < side && column < side &&
               static_cast<unsigned long>(row) * side + static_cast<unsigned long>(column) < count;
    }
    std::string at(long row, long column) const {
        return call(static_cast<unsigned>(row) * side + static_cast<unsigned>(column));
    }
};

// The diagonal from (r, c) down to the right exists where (r + c) % 3 == 0, the one down to the
// left where (r - c) % 3 == 0: each node meets at most one of either kind.
bool down_right(long row, long column) {
    return (row + column) % 3 == 0;
}
bool down_left(long row, long column) {
    return ((row - column) % 3 + 3) % 3 == 0;
}

std::string node_file(const Grid& grid, long row, long column) {
    std::string text = "MYCALL " + grid.at(row, column) + " 0 3\nSPEED 8\n";
    std::string links;
    bool used[7] = {};
    const auto link = [&](int port, long r, long c) {
        if (grid.holds(r, c)) {
            links += "LINKS " + std::to_string(port) + " " + grid.at(r, c) + "\n";
            used[port] = true;
        }
    };
    link(1, row - 1, column);
    link(2, row, column + 1);
    link(3, row + 1, column);
    link(4, row, column - 1);
    if (down_right(row, column)) {
        link(5, row + 1, column + 1);
    } else if (down_right(row - 1, column - 1)) {
        link(5, row - 1, column - 1);
    }
    if (down_left(row, column)) {
        link(6, row + 1, column - 1);
    } else if (down_left(row - 1, column + 1)) {
        link(6, row - 1, column + 1);
    }
    for (int port = 1; port <= 6; ++port) {
        if (used[port]) {
            text += "MODE " + std::to_string(port) + (port <= 4 ? " 1200\n" : " 9600\n");
        }
    }
    text += "PARMS s 0 1\n" + links;
    // A route via the east neighbour, which links on to the node beyond it.
    if ((row * 7 + column) % 4 == 0 && grid.holds(row, column + 2)) {
        text += "LINKS " + grid.at(row, column + 1) + " " + grid.at(row, column + 2) + "\n";
    }
    return text + "END\n";
}

} // namespace

int main(int argc, char** argv) {
    const unsigned count =
        argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
    if (count < 2 || count > 1000000) {
        std::fprintf(stderr, "usage: make_mesh <directory> <nodes, 2 to 1000000>\n");
        return 2;
    }
    unsigned side = 1;
    while (side * side < count) {
        ++side;
    }
    const Grid grid{side, count};
    for (unsigned index = 0; index < count; ++index) {
        const long row = index / side;
        const long column = index % side;
        const std::string path = std::string(argv[1]) + "/" + grid.at(row, column) + ".PAR";
        const std::string text = node_file(grid, row, column);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
