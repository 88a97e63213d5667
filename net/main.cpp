// rezed-net: checks the parameter files (or images) of many nodes against
// each other, reports what lies between them, and draws the network's map.

#include "image/list_report.h"
#include "net/dot_graph.h"
#include "net/network_checks.h"
#include "net/node_reader.h"
#include "net/svg_map.h"
#include "platform/output_file.h"
#include "platform/standard_descriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace rezed {

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitBadCommandLine = 2;

constexpr const char* kUsageText =
    "Usage: rezed-net [--closed] [--dot] [--map FILE.svg] FILE...\n";

std::string help_text() {
    return std::string(kUsageText) +
           "\n"
           "Checks the parameter files (or binary images) of the nodes of a network\n"
           "against each other: calls that collide, links on ports without a channel,\n"
           "to no node, without a link back or with different rates at the two ends,\n"
           "and nodes without any link. Findings go to standard error as\n"
           "PATH:LINE: error|warning|note: TEXT, then a summary. Nothing is written\n"
           "but the map. Exit status 0 without errors, 1 with errors, 2 for a bad\n"
           "command line.\n"
           "\n"
           "\t--closed        the files are the whole network: a link to no node\n"
           "\t                of them is an error, not a note\n"
           "\t--dot           write the network as a Graphviz graph on standard output\n" +
           (map_available()
                ? "\t--map FILE.svg  draw the network's map into FILE.svg\n"
                : "\t--map FILE.svg  missing: this build has no Graphviz library (libgvc)\n") +
           "\t--help          show this text\n"
           "\t--version       show the version\n";
}

struct CommandLine {
    bool closed = false;
    bool dot = false;
    std::optional<std::string> map;
    std::vector<std::string> files;
};

// The command line, or a message saying what is wrong with it.
std::pair<std::optional<CommandLine>, std::string> parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || !arg.starts_with("-") || arg == "-") {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--closed") {
            line.closed = true;
        } else if (arg == "--dot") {
            line.dot = true;
        } else if (arg == "--map" || arg.starts_with("--map=")) {
            if (line.map) {
                return {std::nullopt, "--map is given twice"};
            }
            if (arg == "--map" && i + 1 == argc) {
                return {std::nullopt, "--map needs the name of the SVG file to write"};
            }
            line.map = arg == "--map" ? std::string(argv[++i]) : std::string(arg.substr(6));
        } else {
            return {std::nullopt, "unknown option " + std::string(arg)};
        }
    }
    if (line.files.empty()) {
        return {std::nullopt, "no parameter file or image given"};
    }
    return {line, ""};
}

using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> file_id(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileId{status.st_dev, status.st_ino};
}

// Reads every file given into the nodes of the network; a file given twice is read once.
std::vector<Node> read_nodes(const std::vector<std::string>& files, std::set<FileId>& seen,
                             FindingList& findings) {
    NodeReader reader;
    std::vector<Node> nodes;
    nodes.reserve(files.size());
    for (std::size_t input = 0; input < files.size(); ++input) {
        const std::optional<FileId> id = file_id(files[input]);
        if (id && !seen.insert(*id).second) {
            findings.add(file_place(files[input], input), FindingKind::note,
                         "the same file as one given before; read once");
            continue;
        }
        if (std::optional<Node> node = reader.read(files[input], input, findings)) {
            nodes.push_back(std::move(*node));
        }
    }
    return nodes;
}

// Writes the map through the same safe writer as rezed's outputs: the whole
// new file or the old one untouched.
bool write_map(const std::string& path, const std::string& svg) {
    const std::optional<OutputPlace> place = resolve_output_place(path);
    std::optional<OutputFile> file = place ? OutputFile::open(*place) : std::nullopt;
    if (!file) {
        std::fprintf(stderr, "rezed-net: cannot write the map %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(svg.data());
    const bool written = file->write({bytes, svg.size()});
    if (!file->complete() || !written || !file->place(Placing::replace) ||
        !sync_directories({&*place})) {
        std::fprintf(stderr, "rezed-net: cannot write the map %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

bool draw_map(const std::string& path, const std::string& dot) {
    std::string error;
    const std::optional<std::string> svg = render_svg(dot, error);
    if (!svg) {
        std::fprintf(stderr, "rezed-net: cannot draw the map: %s\n", error.c_str());
        return false;
    }
    return write_map(path, *svg);
}

// Whether the map would be written over one of the files to check.
bool map_replaces_input(const CommandLine& line) {
    const std::optional<FileId> map = line.map ? file_id(*line.map) : std::nullopt;
    if (!map) {
        return false;
    }
    for (const std::string& file : line.files) {
        if (file_id(file) == map) {
            return true;
        }
    }
    return false;
}

int run(const CommandLine& line) {
    std::set<FileId> seen;
    FindingList findings;
    const Network net =
        check_network(read_nodes(line.files, seen, findings), {line.closed}, findings);
    findings.print(stderr);
    std::fprintf(stderr, "%s\n",
                 findings.summary(net.nodes.size(), net.link_count(), net.skipped).c_str());
    bool written = true;
    if (line.dot || line.map) {
        const std::string dot = network_dot(net);
        if (line.dot) {
            written = std::fputs(dot.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
            if (!written) {
                std::fprintf(stderr, "rezed-net: cannot write standard output: %s\n",
                             std::strerror(errno));
            }
        }
        if (line.map) {
            written = draw_map(*line.map, dot) && written;
        }
    }
    return findings.has_errors() || !written ? kExitErrors : kExitClean;
}

int run_net(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(help_text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? kExitClean : kExitErrors;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("rezed-net %s\n", kVersionText);
        return std::fflush(stdout) == 0 ? kExitClean : kExitErrors;
    }
    const auto [line, problem] = parse_command_line(argc, argv);
    if (!line) {
        std::fprintf(stderr, "rezed-net: %s\n%s", problem.c_str(), kUsageText);
        return kExitBadCommandLine;
    }
    if (line->map && !map_available()) {
        std::string error;
        render_svg("", error);
        std::fprintf(stderr, "rezed-net: --map is not available: %s\n", error.c_str());
        return kExitBadCommandLine;
    }
    if (map_replaces_input(*line)) {
        std::fprintf(stderr, "rezed-net: the map %s would replace a file given to check\n",
                     line->map->c_str());
        return kExitBadCommandLine;
    }
    return run(*line);
}

} // namespace

} // namespace rezed

int main(int argc, char** argv) {
    // Before anything opens a file, so that the map cannot take the findings' place.
    if (!rezed::open_closed_standard_descriptors()) {
        return 1;
    }
    return rezed::run_net(argc, argv);
}
