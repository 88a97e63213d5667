#include "net/net_run.h"

#include "net/dot_graph.h"
#include "net/network_checks.h"
#include "net/node_reader.h"
#include "net/svg_map.h"
#include "platform/output_file.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace rezed {

namespace {

constexpr const char* kUsageText = "Usage: rezed-net [--closed] [--dot] [--map FILE.svg] FILE...\n";

std::string help_text() {
    return std::string(kUsageText) +
           "\n"
           "Checks the parameter files (or binary images) of the nodes of a network\n"
           "against each other: calls that collide, links on ports without a channel,\n"
           "to no node, without a link back or with different rates at the two ends,\n"
           "and nodes without any link. Findings go to standard error as\n"
           "PATH:LINE: error|warning|note: TEXT, then a summary. Nothing is written\n"
           "but the map. Exit status 0 without errors, 1 with errors, 2 for a bad\n"
           "command line or a file that cannot be read or written.\n"
           "\n"
           "\t--closed        the files are the whole network: a link to no node\n"
           "\t                of them is an error, not a note\n"
           "\t--dot           write the network as a Graphviz graph on standard output\n" +
           (map_available()
                ? "\t--map FILE.svg  draw the network's map into FILE.svg\n"
                : "\t--map FILE.svg  missing: this build has no Graphviz library (libgvc)\n") +
           "\t--              end of options: a file may begin with '-'\n"
           "\t-h, --help      show this text\n"
           "\t--version       show the version\n";
}

struct CommandLine {
    bool closed = false;
    bool dot = false;
    std::optional<std::string> map;
    std::vector<std::string> files;
};

enum OptionId : int { kClosed, kDot, kMap };

constexpr ShellOption kOptions[] = {
    {.name = "closed", .id = kClosed},
    {.name = "dot", .id = kDot},
    {.name = "map", .takes_value = true, .id = kMap},
};

constexpr ShellProgram kProgram = {"rezed-net", kOptions, help_text};

// The options and files of line; the reason for a refusal, or an empty text.
std::string interpret(const ShellLine& given, CommandLine& line) {
    for (const GivenOption& option : given.options) {
        if (option.id == kClosed) {
            line.closed = true;
        } else if (option.id == kDot) {
            line.dot = true;
        } else if (line.map) {
            return "--map is given twice";
        } else {
            line.map = option.value;
        }
    }
    line.files = given.names;
    return line.files.empty() ? "no parameter file or image given" : "";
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
                             FindingList& findings, std::size_t& unread) {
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
    unread = reader.unread_count();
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

int check(const CommandLine& line) {
    std::set<FileId> seen;
    FindingList findings;
    std::size_t unread = 0;
    const Network net =
        check_network(read_nodes(line.files, seen, findings, unread), {line.closed}, findings);
    findings.print(stderr);
    std::fprintf(stderr, "%s\n",
                 findings.summary(net.nodes.size(), net.link_count(), net.skipped).c_str());
    bool written = true;
    if (line.dot || line.map) {
        const std::string dot = network_dot(net);
        if (line.dot) {
            print_output(dot);
        }
        // A map of what could be read would pass for the whole network's: the old one stays.
        if (line.map && unread > 0) {
            std::fprintf(stderr,
                         "rezed-net: the map %s is not drawn: a file given cannot be read\n",
                         line.map->c_str());
        } else if (line.map) {
            written = draw_map(*line.map, dot);
        }
    }
    if (unread > 0 || !written) {
        return kExitTrouble;
    }
    return findings.has_errors() ? kExitFinding : kExitSound;
}

int run_net_line(const ShellLine& given) {
    CommandLine line;
    const std::string refusal = interpret(given, line);
    if (!refusal.empty()) {
        return refuse_command_line(kProgram, refusal);
    }
    if (line.map && !map_available()) {
        std::string error;
        render_svg("", error);
        std::fprintf(stderr, "rezed-net: --map is not available: %s\n", error.c_str());
        return kExitTrouble;
    }
    if (map_replaces_input(line)) {
        std::fprintf(stderr, "rezed-net: the map %s would replace a file given to check\n",
                     line.map->c_str());
        return kExitTrouble;
    }
    return check(line);
}

} // namespace

int run_net(int argc, char** argv) {
    return run_program(kProgram, argc, argv, run_net_line);
}

} // namespace rezed
