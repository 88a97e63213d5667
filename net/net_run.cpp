/*
 * Runs the whole check from the command line to the exit status. run_net hands the arguments to
 * the shell together with run_net_line, where interpret turns the parsed line into a CommandLine
 * and check does the work. There the inputs are expanded and the map's place is resolved before
 * any node is read; then the network is checked, the findings go to standard error, and the paths,
 * graph or map follow. In the exit status trouble outranks findings: a file that cannot be read or
 * a map that cannot be written counts before any errors found.
 */
#include "net/net_run.h"

#include "net/directory_inputs.h"
#include "net/dot_graph.h"
#include "net/network_checks.h"
#include "net/node_reader.h"
#include "net/reachability.h"
#include "net/svg_map.h"
#include "platform/file_identity.h"
#include "platform/json_text.h"
#include "platform/output_file.h"
#include "shell/program_shell.h"
#include "shell/standard_output.h"

#include <algorithm>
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

constexpr const char* kUsageText =
    "Usage: rezed-net [--closed] [--from NODE] [--dot] [--map FILE] [--map-format FORMAT]\n"
    "                 [--map-only-faults] FILE|DIRECTORY...\n";

std::string format_list(const std::vector<std::string>& formats) {
    std::string text;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        // Three entries a, b and c give "a, b or c", two give "a or b", and one stands alone; an
        // empty list gives an empty text.
        text += k == 0 ? "" : k + 1 == formats.size() ? " or " : ", ";
        text += formats[k];
    }
    return text;
}

std::string help_text() {
    const std::string map_help =
        map_available()
            ? "\t--map FILE      draw the network's map into FILE, as " +
                  format_list(map_formats()) +
                  " by its\n"
                  "\t                extension; - for standard output, with --map-format\n"
            : "\t--map FILE      missing: this build has no Graphviz library (libgvc)\n";
    return std::string(kUsageText) +
           "\n"
           "Checks the parameter files (or binary images) of the nodes of a network\n"
           "against each other: calls that collide, links on ports without a channel,\n"
           "to no node, without a link back or with different rates at the two ends,\n"
           "routes via stations that lead nowhere or in a loop, nodes without any\n"
           "link and networks that fall into parts. A directory stands for the .PAR\n"
           "and .BIN files in it. Findings go to standard error as\n"
           "PATH:LINE: error|warning|note: TEXT, then a summary. Nothing is written\n"
           "but the map and what --from and --dot ask for. Exit status 0 without\n"
           "errors, 1 with errors, 2 for a bad command line or a file that cannot be\n"
           "read or written.\n"
           "\n"
           "\t--closed        the files are the whole network: a link or a via station\n"
           "\t                outside them, and a route in a loop, are errors\n"
           "\t--from NODE     print on standard output how NODE (a call with SSID, or\n"
           "\t                a file) reaches every other node: hops and one shortest path\n"
           "\t--dot           write the network as a Graphviz graph on standard output\n" +
           map_help +
           "\t--map-format F  the map's format, whatever its name\n"
           "\t--map-only-faults  draw only the nodes of findings and their neighbours\n"
           "\t--strict        also report, for each parameter file, where its node gets\n"
           "\t                other than a line says (rezed --strict); --strict=error\n"
           "\t                makes those errors\n"
           "\t--diagnostics=json  every finding and the summary as a JSON object a line\n"
           "\t--diagnostics=gnu   PATH:LINE: error|warning|note: TEXT (the default)\n"
           "\t--              end of options: a file may begin with '-'\n"
           "\t-h, --help      show this text\n"
           "\t--version       show the version\n";
}

struct CommandLine {
    bool closed = false;
    bool json = false; // --diagnostics=json
    StrictLevel strict = StrictLevel::off;
    bool dot = false;
    bool map_only_faults = false;
    std::optional<std::string> from;
    std::optional<std::string> map;
    std::optional<std::string> map_format;
    std::vector<std::string> files;
};

// The ids tie each entry of kOptions to its case in interpret. kMapFormat has no case of its own
// and is taken by the default, so a new option added without a case would be stored as
// --map-format.
enum OptionId : int {
    kClosed,
    kDot,
    kFrom,
    kMap,
    kMapFormat,
    kMapOnlyFaults,
    kDiagnostics,
    kStrict
};

constexpr ShellOption kOptions[] = {
    {.name = "closed", .id = kClosed},
    {.name = "dot", .id = kDot},
    {.name = "from", .takes_value = true, .id = kFrom},
    {.name = "map", .takes_value = true, .id = kMap},
    {.name = "map-format", .takes_value = true, .id = kMapFormat},
    {.name = "map-only-faults", .id = kMapOnlyFaults},
    {.name = "diagnostics", .takes_value = true, .id = kDiagnostics},
    {.name = "strict", .value_optional = true, .id = kStrict},
};

constexpr ShellProgram kProgram = {"rezed-net", kOptions, help_text};

// Whether the run's messages are JSON lines (--diagnostics=json); set once the line is read.
bool json_messages = false;

// A trouble of the run, "rezed-net: TEXT" or, for tools, {"type":"failure","text":TEXT}.
void report_trouble(const std::string& text) {
    if (json_messages) {
        std::fprintf(stderr, "{\"type\":\"failure\",\"text\":%s}\n", json_string(text).c_str());
    } else {
        std::fprintf(stderr, "rezed-net: %s\n", text.c_str());
    }
}

// An option's value kept once; a second one is refused.
std::string take_once(const GivenOption& option, const char* name,
                      std::optional<std::string>& value) {
    // The test is for presence, not for text, so an empty value given first still makes the second
    // one a repeat.
    if (value) {
        return std::string(name) + " is given twice";
    }
    value = option.value;
    return "";
}

// What is wrong with a combination of options, or nothing.
std::string option_conflict(const CommandLine& line) {
    // Each term counts as 0 or 1, so --dot with --from gives 2 and is refused. A map into a named
    // file adds nothing: --dot with --map net.svg gives 1 and passes.
    const int to_standard_output =
        int{line.dot} + int{line.from.has_value()} + int{line.map.has_value() && *line.map == "-"};
    if (to_standard_output > 1) {
        return "--from, --dot and --map - each write standard output: give one of them";
    }
    if (line.map_format && !line.map) {
        return "--map-format without --map";
    }
    if (line.map_only_faults && !line.map && !line.dot) {
        return "--map-only-faults without --map or --dot";
    }
    return "";
}

// The options and files of line; the reason for a refusal, or an empty text.
std::string interpret(const ShellLine& given, CommandLine& line) {
    for (const GivenOption& option : given.options) {
        std::string problem;
        switch (option.id) {
        case kClosed:
            line.closed = true;
            break;
        case kDot:
            line.dot = true;
            break;
        case kMapOnlyFaults:
            line.map_only_faults = true;
            break;
        case kFrom:
            problem = take_once(option, "--from", line.from);
            break;
        case kMap:
            problem = take_once(option, "--map", line.map);
            break;
        case kDiagnostics:
            if (option.value != "gnu" && option.value != "json") {
                problem = "unknown option '--diagnostics=" + option.value + "'";
            }
            // There is no take_once here: of several --diagnostics options the last one decides,
            // and the same holds for --strict.
            line.json = option.value == "json";
            break;
        case kStrict:
            if (option.valued && option.value != "warning" && option.value != "error") {
                problem = "unknown option '--strict=" + option.value + "'";
            }
            line.strict = option.value == "error" ? StrictLevel::error : StrictLevel::warning;
            break;
        default:
            problem = take_once(option, "--map-format", line.map_format);
            break;
        }
        if (!problem.empty()) {
            return problem;
        }
    }
    line.files = given.names;
    // Missing files are reported before any conflict of options; a problem found in the loop above
    // ends the reading even earlier.
    return line.files.empty() ? "no parameter file or image given" : option_conflict(line);
}

// Reads every file given into the nodes of the network; a file given twice is read once.
std::vector<Node> read_nodes(const std::vector<std::string>& files, StrictLevel strict,
                             std::set<FileId>& seen, FindingList& findings, std::size_t& unread) {
    NodeReader reader;
    reader.set_strict(strict);
    std::vector<Node> nodes;
    nodes.reserve(files.size());
    // input counts every file, also those skipped or unread, so it can differ from the node's
    // index in nodes: if the second of three files repeats the first, the third has input 2 but
    // index 1.
    for (std::size_t input = 0; input < files.size(); ++input) {
        const std::optional<FileId> id = file_id(files[input]);
        // insert gives false in second when the identity is already there. A file whose identity
        // cannot be had skips this test and goes on to the reader.
        if (id && !seen.insert(*id).second) {
            findings.add(file_place(files[input], input), FindingKind::note,
                         "the same file as one given before; read once");
            continue;
        }
        if (std::optional<Node> node = reader.read(files[input], input, findings)) {
            nodes.push_back(std::move(*node));
        }
    }
    // The count is complete only after the loop; check uses it to withhold the map and to choose
    // the exit status.
    unread = reader.unread_count();
    return nodes;
}

// Where the map goes: "-", or the place its name resolved to before any file was read (nullopt,
// with the reason, when it cannot be resolved), so that the check against the inputs and the
// writing see one directory.
struct MapTarget {
    std::string path;
    std::optional<OutputPlace> place;
    int resolve_error = 0;
};

MapTarget map_target(const std::string& path) {
    MapTarget target{path, std::nullopt, 0};
    if (path != "-") {
        target.place = resolve_output_place(path);
        // errno is kept at once because reading the files in between may change it; write_map puts
        // it back for its message. The value has a meaning only when place is empty.
        target.resolve_error = errno;
    }
    return target;
}

// Writes the map through the same safe writer as rezed's outputs: the whole
// new file or the old one untouched.
bool write_map(const MapTarget& target, const std::string& map) {
    if (target.path == "-") {
        // A PNG is no text to be made safe for a terminal; the shell checks the stream at the end.
        return print_raw_output(map);
    }
    if (!target.place) {
        errno = target.resolve_error;
    }
    std::optional<OutputFile> file = target.place ? OutputFile::open(*target.place) : std::nullopt;
    if (!file) {
        report_trouble("cannot write the map " + target.path + ": " + std::strerror(errno));
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(map.data());
    const bool written = file->write({bytes, map.size()});
    // The conditions run from left to right: the new file is put in place only when it is complete
    // and the write succeeded, and its directory is synced only after that. A sync that fails is
    // therefore reported with the new map already in place.
    if (!file->complete() || !written || !file->place(Placing::replace) ||
        !sync_directories({&*target.place})) {
        report_trouble("cannot write the map " + target.path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool draw_map(const MapTarget& target, const std::string& format, const MapGraph& graph) {
    std::string error;
    // The whole map is rendered in memory before the target is opened, so a drawing that fails
    // leaves an old map as it was.
    const std::optional<std::string> map = render_map(graph.dot, graph.layout, format, error);
    if (!map) {
        report_trouble("cannot draw the map: " + error);
        return false;
    }
    return write_map(target, *map);
}

// Whether the map would be written over one of the files to check: decided on what stands at the
// map's resolved place, whatever the length or spelling of its name. An input that cannot be
// looked at cannot be read either, and then no map is drawn.
bool map_replaces_input(const MapTarget& map, const std::vector<std::string>& files) {
    // No place means standard output or a name that did not resolve. Neither has anything to
    // compare, and write_map deals with both.
    if (!map.place) {
        return false;
    }
    for (const std::string& file : files) {
        struct stat status;
        // stat follows symbolic links, so an input given through a link is compared as the file it
        // leads to.
        if (stat(file.c_str(), &status) == 0 && place_holds(*map.place, status)) {
            return true;
        }
    }
    return false;
}

std::string lower(std::string text) {
    for (char& c : text) {
        // Only A to Z change, whatever the locale: "SVG" becomes "svg", and other bytes pass
        // through.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The map's format: --map-format, else the name's extension in any case; nullopt
// with problem set when neither names a format this build draws.
std::optional<std::string> map_format(const CommandLine& line, std::string& problem) {
    const std::vector<std::string> formats = map_formats();
    const auto known = [&](const std::string& format) {
        return std::find(formats.begin(), formats.end(), format) != formats.end();
    };
    if (line.map_format) {
        if (!known(lower(*line.map_format))) {
            problem = "unknown map format " + *line.map_format + ": this rezed-net draws " +
                      format_list(formats);
            return std::nullopt;
        }
        return lower(*line.map_format);
    }
    if (*line.map == "-") {
        problem = "--map - needs --map-format, to say what to write on standard output";
        return std::nullopt;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken. Cutting the directories off first keeps a dot in one of them from counting:
    // maps.d/net has no extension.
    const std::string name = line.map->substr(line.map->find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot at the very start does not begin an extension, so ".svg" is refused, while
    // "net.old.SVG" is looked up as "svg".
    if (dot == std::string::npos || dot == 0 || !known(lower(name.substr(dot + 1)))) {
        std::vector<std::string> endings;
        for (const std::string& format : formats) {
            endings.push_back("." + format);
        }
        problem = "cannot tell the map's format from the name " + *line.map + ": end it in " +
                  format_list(endings) + ", or give --map-format";
        return std::nullopt;
    }
    return lower(name.substr(dot + 1));
}

// The nodes a map of faults shows: those of the errors and warnings, and their neighbours.
std::vector<bool> fault_nodes(const Network& net, const FindingList& findings) {
    std::vector<bool> of_input;
    for (const std::size_t input : findings.inputs_with_faults()) {
        if (input >= of_input.size()) {
            of_input.resize(input + 1, false);
        }
        of_input[input] = true;
    }
    std::vector<bool> faulty(net.nodes.size(), false);
    for (std::size_t id = 0; id < net.nodes.size(); ++id) {
        // Findings carry input numbers and the map works with node indices; the node's input joins
        // the two. Inputs past the last faulty one lie outside of_input and count as faultless:
        // with a fault only in input 1, of_input holds two flags, and input 4 is not looked up.
        const std::size_t input = net.nodes[id].input;
        faulty[id] = input < of_input.size() && of_input[input];
    }
    // Links are tested against faulty while shown grows, so only direct neighbours join: in a
    // chain A, B, C with a fault at A alone, B is shown and C is not.
    std::vector<bool> shown = faulty;
    for (const NetLink& link : net.links) {
        if (!link.to_outside && (faulty[link.from] || faulty[link.to])) {
            shown[link.from] = shown[link.to] = true;
        }
    }
    return shown;
}

int check(const CommandLine& line, const std::optional<std::string>& format) {
    std::set<FileId> seen;
    FindingList findings;
    std::size_t unread = 0;
    const std::vector<std::string> files = expand_inputs(line.files, findings);
    // Without --map the dash stands in, for which nothing is resolved; the steps below test
    // line.map before they use the target.
    const MapTarget map = map_target(line.map.value_or("-"));
    if (line.map && map_replaces_input(map, files)) {
        report_trouble("the map " + *line.map + " would replace a file given to check");
        return kExitTrouble;
    }
    // read_nodes makes an argument of check_network and so runs first: findings of the reading and
    // of the network share one list, and unread is set by the time it is tested below.
    const Network net = check_network(read_nodes(files, line.strict, seen, findings, unread),
                                      {line.closed}, findings);
    if (line.json) {
        findings.print_json(stderr);
        std::fputs(findings.summary_json(net.nodes.size(), net.link_count(), net.skipped).c_str(),
                   stderr);
    } else {
        findings.print(stderr);
        std::fprintf(stderr, "%s\n",
                     findings.summary(net.nodes.size(), net.link_count(), net.skipped).c_str());
    }
    bool written = true;
    if (line.from) {
        std::string problem;
        const std::optional<std::uint32_t> start = find_node(net, *line.from, problem);
        // The name can only be looked up in the finished network, so a --from that is refused
        // comes after the findings and the summary have been printed.
        if (!start) {
            return refuse_command_line(kProgram, "--from " + *line.from + ": " + problem);
        }
        print_output(paths_from(net, *start));
    }
    if (line.dot || line.map) {
        // An empty vector means the whole network, while one that is all false, as a run without
        // errors or warnings gives, marks no node to draw.
        const MapGraph graph = network_dot(net, line.map_only_faults ? fault_nodes(net, findings)
                                                                     : std::vector<bool>{});
        if (line.dot) {
            print_output(graph.dot);
        }
        // A map of what could be read would pass for the whole network's: the old one stays.
        if (line.map && unread > 0) {
            report_trouble("the map " + *line.map + " is not drawn: a file given cannot be read");
        } else if (line.map) {
            // format holds a value here, because run_net_line ends the run when --map is given and
            // no format can be told.
            written = draw_map(map, *format, graph);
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
    // Set before the first call of report_trouble, so that even a missing map library is reported
    // in the chosen form. The refusal above does not go through report_trouble and is not
    // affected.
    json_messages = line.json;
    if (line.map && !map_available()) {
        std::string error;
        // Called only for the reason it leaves in error; the result is not used.
        render_map("", "", "", error);
        report_trouble("--map is not available: " + error);
        return kExitTrouble;
    }
    std::optional<std::string> format;
    if (line.map) {
        std::string problem;
        // The format is settled before any file is read, so a map name without a usable extension
        // ends the run with no findings printed.
        format = map_format(line, problem);
        if (!format) {
            report_trouble(problem);
            return kExitTrouble;
        }
    }
    return check(line, format);
}

} // namespace

int run_net(int argc, char** argv) {
    return run_program(kProgram, argc, argv, run_net_line);
}

} // namespace rezed
