// Fuzz target for rezed-net: any byte string is split at each group separator byte (0x1D) into
// the files of two to four nodes (what follows the third separator all belongs to the fourth).
// A file whose first byte is 0x01 (or 0x02) is an image: an intact one rezed wrote for the normal
// master (or the solomaster), with the rest of the file written over its configuration block, as
// a damaged or hand-made EPROM could hold it; any other file is a parameter file as it stands.
// The files are read by rezed-net's own reader, checked as one network with and without
// --closed, and drawn as a dot graph, all in memory. The properties are those every run keeps,
// whatever the files hold: each finding is one line of a form editors read, the summary counts
// those lines, --closed turns only the notes on calls outside the files into errors, and the
// graph is balanced and has a vertex for every node.
#include "fuzz/compiled_image.h"
#include "fuzz/fuzz_property.h"
#include "image/binary_image.h"
#include "net/dot_graph.h"
#include "net/network_checks.h"
#include "net/node_reader.h"
#include "platform/dos_text_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rezed {
namespace {

constexpr std::uint8_t kSeparator = 0x1D;
constexpr std::size_t kFewestFiles = 2;
constexpr std::size_t kMostFiles = 4;
constexpr std::uint8_t kNormalImageFlag = 0x01;
constexpr std::uint8_t kSoloImageFlag = 0x02;
// The base names, so that a parameter file without MYCALL takes one of these calls.
constexpr std::array<const char*, kMostFiles> kBaseNames = {"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD"};
constexpr std::string_view kOutsideNote = "names no node of the files given";
constexpr std::string_view kLoopWarning = ", but the route comes back: ";

struct NetFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::string_view> split_files(std::string_view input) {
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < kMostFiles) {
        const std::size_t end = input.find(static_cast<char>(kSeparator));
        if (end == std::string_view::npos) {
            break;
        }
        pieces.push_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    pieces.push_back(input);
    return pieces;
}

// An image rezed wrote for a small node, on either master, that the pieces are written over.
const BinaryImage& intact_image(bool solo) {
    static const std::unique_ptr<BinaryImage> normal =
        compiled_image("MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n");
    static const std::unique_ptr<BinaryImage> solomaster = compiled_image(
        "SOLO\nMYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx1aaa\nEND\n");
    require(normal && solomaster, "the intact images compile");
    return solo ? *solomaster : *normal;
}

NetFile net_file(std::size_t input, std::string_view piece) {
    const std::string base = kBaseNames[input];
    const auto flag = piece.empty() ? 0 : static_cast<std::uint8_t>(piece.front());
    if (flag != kNormalImageFlag && flag != kSoloImageFlag) {
        return {base + ".PAR", {piece.begin(), piece.end()}};
    }
    piece.remove_prefix(1);
    const BinaryImage& intact = intact_image(flag == kSoloImageFlag);
    std::vector<std::uint8_t> bytes(intact.begin(), intact.end());
    std::copy_n(piece.begin(), std::min(piece.size(), kConfigBlockSize),
                bytes.begin() + binary_offset::master_image);
    return {base + ".BIN", std::move(bytes)};
}

std::string printed(FindingList& findings) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    require(out != nullptr, "the findings can be caught in memory");
    findings.print(out);
    std::fclose(out);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    require(text.empty() || text.back() == '\n', "the text ends with a whole line");
    std::vector<std::string_view> lines;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Takes a number written without a leading zero off the front of text.
bool take_number(std::string_view& text, std::int64_t& number) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    if (digits == 0 || digits > 18 || (digits > 1 && text.front() == '0')) {
        return false;
    }
    number = std::stoll(std::string(text.substr(0, digits)));
    text.remove_prefix(digits);
    return true;
}

bool take(std::string_view& text, std::string_view part) {
    if (!text.starts_with(part)) {
        return false;
    }
    text.remove_prefix(part.size());
    return true;
}

// The last line a finding may point at: the last line the compiler read (a line too long for
// one read counts as more), or the one after it, where a file without END ends.
std::int64_t last_line(const std::vector<std::uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    DosTextReader reader = DosTextReader::from_text(text);
    std::int64_t lines = 0;
    while (reader.next_line() != nullptr) {
        ++lines;
    }
    return lines + 1;
}

// "PATH:LINE: ", "PATH: row N: ", "PATH: channel N: " or "PATH: " of one of the files given.
void check_place(std::string_view& line, const std::vector<NetFile>& files) {
    const auto file = std::find_if(files.begin(), files.end(), [&](const NetFile& f) {
        return line.starts_with(f.path + ":");
    });
    require(file != files.end(), "a finding starts with the path of a file given",
            std::string(line));
    line.remove_prefix(file->path.size());
    std::int64_t number = 0;
    if (take(line, ": row ")) {
        require(take_number(line, number), "a row has its number");
        require(number < static_cast<std::int64_t>(kLinkRowCount), "a row lies in the table");
    } else if (take(line, ": channel ")) {
        require(take_number(line, number), "a channel has its number");
        require(number < static_cast<std::int64_t>(kChannelCount),
                "a channel is one of the node's");
    } else if (!line.starts_with(": ")) {
        require(take(line, ":") && take_number(line, number) && number > 0, "a line has its number",
                std::string(line));
        require(number <= last_line(file->bytes), "a finding's line lies in its file",
                std::to_string(number));
    }
    require(take(line, ": "), "the place ends with ': '", std::string(line));
}

// Checks that each line is "PLACE: kind: TEXT"; the count of each kind.
std::array<std::size_t, 3> check_findings(const std::vector<std::string_view>& lines,
                                          const std::vector<NetFile>& files) {
    static constexpr std::array<std::string_view, 3> kKinds = {"error: ", "warning: ", "note: "};
    std::array<std::size_t, 3> counts = {0, 0, 0};
    for (std::string_view line : lines) {
        const std::string whole(line);
        check_place(line, files);
        const auto kind = std::find_if(kKinds.begin(), kKinds.end(),
                                       [&](std::string_view k) { return take(line, k); });
        require(kind != kKinds.end(), "a finding says error, warning or note", whole);
        ++counts[static_cast<std::size_t>(kind - kKinds.begin())];
        require(!line.empty(), "a finding has its text", whole);
        require(std::none_of(line.begin(), line.end(),
                             [](char c) { return static_cast<unsigned char>(c) < ' '; }),
                "a finding's text holds no control byte", whole);
    }
    return counts;
}

// Takes "N word" or "N words" off the front of text, the plural unless N is 1.
bool take_figure(std::string_view& text, std::string_view word, std::size_t& count) {
    std::int64_t number = 0;
    if (!take_number(text, number)) {
        return false;
    }
    count = static_cast<std::size_t>(number);
    return take(text, " ") && take(text, word) && (count == 1 || take(text, "s"));
}

void check_summary(std::string_view summary, const std::array<std::size_t, 3>& counts,
                   const Network& net) {
    const std::string whole(summary);
    std::size_t nodes = 0, links = 0, errors = 0, warnings = 0, notes = 0;
    require(take(summary, "rezed-net: ") && take_figure(summary, "node", nodes) &&
                take(summary, ", ") && take_figure(summary, "link", links) && take(summary, "; ") &&
                take_figure(summary, "error", errors) && take(summary, ", ") &&
                take_figure(summary, "warning", warnings) && take(summary, ", ") &&
                take_figure(summary, "note", notes),
            "the summary has its figures", whole);
    require(summary.empty() || summary.starts_with("; checks skipped for "),
            "the summary ends with its figures or the nodes it skipped", whole);
    require(nodes == net.nodes.size() && links == net.link_count(),
            "the summary counts the nodes and links", whole);
    require(errors == counts[0] && warnings == counts[1] && notes == counts[2],
            "the summary counts the findings by kind", whole);
}

// The dot text: balanced braces and quotes, ASCII only, nothing but the graph's own lines.
void check_dot_syntax(const std::string& dot) {
    require(dot.starts_with("graph network {\n") && dot.ends_with("}\n"),
            "the graph is one undirected graph");
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < dot.size(); ++i) {
        const auto c = static_cast<unsigned char>(dot[i]);
        require(c < 0x80 && (c >= ' ' || (c == '\n' && !quoted)),
                "the graph is ASCII and breaks lines only between statements");
        if (quoted) {
            i += c == '\\' ? 1 : 0;
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            require(depth > 0 || i + 2 == dot.size(), "the graph closes only at its end");
        }
    }
    require(!quoted && depth == 0, "every quote and brace of the graph is closed");
}

// Each edge "  "A":P1 -- "B" [" joins a node's vertex to a vertex the graph has; a line with
// " -- " outside quotes is an edge, a line "  "NAME" [" outside the header a vertex.
void check_edges(const std::string& dot, const std::vector<std::string>& vertex_names,
                 const Network& net) {
    std::size_t edges = 0;
    std::size_t vertices = 0;
    for (std::string_view line : lines_of(dot)) {
        if (!line.starts_with("  \"")) {
            continue;
        }
        const auto starts_with_vertex = [&](std::string_view text) {
            return std::any_of(vertex_names.begin(), vertex_names.end(),
                               [&](const std::string& name) { return text.starts_with(name); });
        };
        require(starts_with_vertex(line.substr(2)), "a line begins with a vertex's name",
                std::string(line));
        const std::size_t link = line.find(" -- \"");
        const std::size_t attributes = line.find(" [");
        if (link != std::string_view::npos && link < attributes) {
            ++edges;
            require(starts_with_vertex(line.substr(link + 4)), "an edge ends at a vertex",
                    std::string(line));
        } else {
            ++vertices;
        }
    }
    require(edges == net.links.size(), "the graph has an edge for every link and route");
    require(vertices == vertex_names.size(), "the graph has a vertex for every node and call");
}

// A vertex's name that the graph holds as it is, neither quoted nor replaced.
bool plainly_written(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == ' ' || c == '(' || c == ')' || c == '.' ||
               c == '/';
    });
}

void check_dot(const std::string& dot, const Network& net) {
    check_dot_syntax(dot);
    std::vector<std::string> vertex_names;
    for (std::size_t id = 0; id < net.nodes.size(); ++id) {
        const Node& node = net.nodes[id];
        // A call and a path as the operator writes them; a damaged image's may need quoting.
        const std::string call = call_text(node);
        const std::string name = node_name(node) + " (" + node.path + ")";
        if (!plainly_written(name)) {
            vertex_names.emplace_back("\"");
            continue;
        }
        vertex_names.push_back("\"" + name + "\"");
        const std::string vertex = "\n  \"" + name + "\" [label=\"{";
        const std::size_t at = dot.find(vertex);
        require(at != std::string::npos, "the graph has a vertex for every node", name);
        const std::string label = call + "\\nSSIDs\\ " + std::to_string(node.ssid_low) + "-" +
                                  std::to_string(node.ssid_high);
        require(dot.compare(at + vertex.size(), label.size(), label) == 0,
                "a node's vertex shows its call and SSIDs", label);
    }
    for (const std::string& call : net.outside_calls) {
        const std::string name = call + " (not in the files)";
        vertex_names.push_back(plainly_written(name) ? "\"" + name + "\"" : "\"");
    }
    check_edges(dot, vertex_names, net);
}

// What one run writes: its findings and its graph.
struct Run {
    std::string findings;
    std::string dot;
};

Run check_run(const std::vector<Node>& nodes, const FindingList& read_findings,
              const std::vector<NetFile>& files, bool closed) {
    FindingList findings = read_findings;
    const Network net = check_network(nodes, {closed}, findings);
    require(net.nodes.size() <= files.size(), "no file gives more than one node");
    Run run{printed(findings), network_dot(net).dot};
    check_summary(findings.summary(net.nodes.size(), net.link_count(), net.skipped),
                  check_findings(lines_of(run.findings), files), net);
    check_dot(run.dot, net);
    return run;
}

// --closed makes the notes on links to calls outside the files errors, and changes nothing else.
void check_closed(const Run& open, const Run& closed) {
    const std::vector<std::string_view> open_lines = lines_of(open.findings);
    const std::vector<std::string_view> closed_lines = lines_of(closed.findings);
    require(open_lines.size() == closed_lines.size(), "--closed keeps every finding");
    for (std::size_t i = 0; i < open_lines.size(); ++i) {
        const std::string_view a = open_lines[i];
        const std::string_view b = closed_lines[i];
        if (a == b) {
            continue;
        }
        const std::size_t note = a.find(": note: ");
        const std::size_t error = b.find(": error: ");
        const std::size_t warning = a.find(": warning: ");
        const bool outside_note = a.ends_with(kOutsideNote) && note != std::string_view::npos &&
                                  note == error && a.substr(0, note) == b.substr(0, error) &&
                                  a.substr(note + 8) == b.substr(error + 9);
        const bool loop_warning = a.find(kLoopWarning) != std::string_view::npos &&
                                  warning != std::string_view::npos && warning == error &&
                                  a.substr(0, warning) == b.substr(0, error) &&
                                  a.substr(warning + 11) == b.substr(error + 9);
        require(outside_note || loop_warning,
                "--closed turns only notes on calls outside the files and routes in a loop "
                "into errors",
                std::string(a) + " / " + std::string(b));
    }
    require(open.dot == closed.dot, "--closed draws the same graph");
}

void check_network_of(const std::vector<std::string_view>& pieces) {
    static NodeReader reader;
    std::vector<NetFile> files;
    FindingList read_findings;
    std::vector<Node> nodes;
    for (std::size_t input = 0; input < pieces.size(); ++input) {
        files.push_back(net_file(input, pieces[input]));
        if (std::optional<Node> node =
                reader.read_bytes(files.back().path, input, files.back().bytes, read_findings)) {
            nodes.push_back(std::move(*node));
        }
    }
    check_closed(check_run(nodes, read_findings, files, false),
                 check_run(nodes, read_findings, files, true));
}

} // namespace
} // namespace rezed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> pieces =
        rezed::split_files({reinterpret_cast<const char*>(data), size});
    if (pieces.size() < rezed::kFewestFiles) {
        return -1; // not a network: kept out of the corpus
    }
    rezed::check_network_of(pieces);
    return 0;
}
