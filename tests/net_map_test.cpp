// rezed-net's map read back: where its labels stand, its legend, its titles and tooltips, the
// format it is written in, the layout chosen for the network's size, the map of faults only,
// and every finding drawn.
#include "tests/support/net_run.h"
#include "tests/support/svg_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace rezed {
namespace {

using test::NetFile;
using test::run_net;

// A node with channels 1 to 4 at the rates given, and the LINKS lines given.
NetFile node(const std::string& call, const std::string& modes, const std::string& links) {
    return {call + ".PAR",
            "MYCALL " + call + " 0 3\nSPEED 8\n" + modes + "PARMS s 0 1\n" + links + "END\n"};
}

// Three nodes, each on two or three ports at different rates to the other two: the labels of
// each node's ports crowd one corner.
const std::vector<NetFile> kBusyTriangle = {
    node("QX1AAA", "MODE 1 1200\nMODE 2 9600\nMODE 3 19200\n",
         "LINKS 1 qx2bbb\nLINKS 2 qx3ccc\nLINKS 3 qx2bbb\n"),
    node("QX2BBB", "MODE 1 1200\nMODE 2 9600\nMODE 3 19200\n",
         "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\nLINKS 3 qx1aaa\n"),
    node("QX3CCC", "MODE 1 9600\nMODE 2 9600\n", "LINKS 1 qx1aaa\nLINKS 2 qx2bbb\n"),
};

// A ring of nodes, each linked to the one before on port 1 and the one after on port 2.
std::vector<NetFile> ring(int nodes) {
    std::vector<NetFile> files;
    const auto call = [&](int k) { return "QR" + std::to_string(1000 + (k + nodes) % nodes); };
    for (int k = 0; k < nodes; ++k) {
        files.push_back(node(call(k), "MODE 1 1200\nMODE 2 1200\n",
                             "LINKS 1 " + call(k - 1) + "\nLINKS 2 " + call(k + 1) + "\n"));
    }
    return files;
}

std::string drawn_svg(const std::vector<NetFile>& files,
                      const std::vector<std::string>& more = {}) {
    ScratchDir dir;
    std::vector<std::string> options = {"--map", "net.svg"};
    options.insert(options.end(), more.begin(), more.end());
    const ProcessResult result = run_net(dir, files, options, {"net.svg"});
    EXPECT_NE(result.exit_status, 2) << result.stderr_text;
    return dir.read_file("net.svg").value_or("");
}

std::vector<NetFile> example_network() {
    std::vector<NetFile> files;
    for (const char* name :
         {"QX1ABC-8", "QX1ABC", "QX2BCD", "QX3CDE", "QX4DEF", "QX5EFG", "QX5EFG2"}) {
        const std::string path =
            std::string(REZED_SOURCE_DIR) + "/examples/network/" + name + ".PAR";
        std::ifstream in(path, std::ios::binary);
        files.push_back(
            {std::string(name) + ".PAR", std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return files;
}

#ifdef REZED_NET_HAS_MAP

TEST(NetMap, APortsLabelStandsInItsOwnNodeAndNoTwoLabelsOverlap) {
    const struct {
        const char* name;
        std::vector<NetFile> files;
        bool every_text; // a hierarchical layout places the routes' labels apart as well
    } cases[] = {
        {"three busy nodes", kBusyTriangle, true},
        {"ten nodes in a ring", ring(10), false},
        {"the example network", example_network(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<test::SvgText> texts = test::svg_texts(drawn_svg(c.files));
        ASSERT_GT(texts.size(), 10u);
        std::size_t port_labels = 0;
        for (const test::SvgText& text : texts) {
            if (std::regex_match(text.text, std::regex("P[0-9]+ ([0-9]+|no channel)"))) {
                ++port_labels;
                EXPECT_TRUE(text.in_node) << text.text;
            }
        }
        EXPECT_GE(port_labels, c.files.size() * 2);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (c.every_text || (texts[i].in_node && texts[j].in_node)) {
                    EXPECT_FALSE(test::overlap(texts[i], texts[j]))
                        << texts[i].text << " / " << texts[j].text;
                }
            }
        }
    }
}

TEST(NetMap, TheLegendAndEveryTitleSpeakTheOperatorsTerms) {
    const std::string svg = drawn_svg(example_network());
    std::vector<std::string> shown;
    for (const test::SvgText& text : test::svg_texts(svg)) {
        shown.push_back(text.text);
    }
    for (const char* entry :
         {"Legend", "link listed at both ends", "one&#45;sided: no link back pairs with it",
          "faulty: a finding on the link, route or node", "route via another station",
          "a row that could name several nodes, to each", "a call outside the files"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), entry), shown.end()) << entry;
    }
    const std::vector<std::string> titles = test::svg_titles(svg);
    EXPECT_GT(titles.size(), 30u);
    // The graph's own title, then vertices, links and routes by call and file.
    const std::regex internal_id("(^|[^A-Za-z0-9])[nom][0-9]+([^A-Za-z0-9]|$)");
    const std::regex in_operators_terms("network|.*QX[0-9][A-Z]{3}.*");
    for (const std::string& title : titles) {
        EXPECT_FALSE(std::regex_search(title, internal_id)) << title;
        EXPECT_TRUE(std::regex_match(title, in_operators_terms)) << title;
    }
    // A link's tooltip: both ends by call, port, rate, file and line.
    EXPECT_NE(std::find(titles.begin(), titles.end(),
                        "QX1ABC port 2 (9600 baud, QX1ABC.PAR:11) and QX3CDE port 1 (1200 baud, "
                        "QX3CDE.PAR:6): listed at both ends; faulty: see the findings"),
              titles.end());
}

TEST(NetMap, TheFormatFollowsTheNamesExtensionOrMapFormat) {
    const struct {
        std::vector<std::string> options;
        const char* written; // the file the map goes to, "-" for standard output
        std::string starts;  // its first bytes
    } cases[] = {
        {{"--map", "net.svg"}, "net.svg", "<?xml"},
        {{"--map", "NET.PNG"}, "NET.PNG", "\x89PNG\r\n"},
        {{"--map=net.Pdf"}, "net.Pdf", "%PDF-"},
        {{"--map", "net.out", "--map-format=png"}, "net.out", "\x89PNG\r\n"},
        {{"--map-format", "SVG", "--map", "-"}, "-", "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ScratchDir dir;
        const bool to_file = std::string(c.written) != "-";
        const ProcessResult result =
            run_net(dir, kBusyTriangle, c.options,
                    to_file ? std::vector<std::string>{c.written} : std::vector<std::string>{});
        EXPECT_EQ(result.exit_status, 0) << result.stderr_text;
        const std::string map =
            to_file ? dir.read_file(c.written).value_or("") : result.stdout_text;
        EXPECT_TRUE(map.starts_with(c.starts)) << map.substr(0, 16);
    }
}

TEST(NetMap, AFormatItCannotTellIsRefusedAndNothingIsWritten) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--map", "net.jpg"},
         "rezed-net: cannot tell the map's format from the name net.jpg: end it in .svg, .png or "
         ".pdf, or give --map-format\n"},
        {{"--map", "net"},
         "rezed-net: cannot tell the map's format from the name net: end it in .svg, .png or "
         ".pdf, or give --map-format\n"},
        {{"--map", "net.svg", "--map-format", "gif"},
         "rezed-net: unknown map format gif: this rezed-net draws svg, png or pdf\n"},
        {{"--map", "maps/.svg"},
         "rezed-net: cannot tell the map's format from the name maps/.svg: end it in .svg, .png "
         "or .pdf, or give --map-format\n"},
        {{"--map", "-"},
         "rezed-net: --map - needs --map-format, to say what to write on standard output\n"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(message);
        ScratchDir dir;
        const ProcessResult result = run_net(dir, kBusyTriangle, options);
        EXPECT_EQ(result.stderr_text, message);
        EXPECT_EQ(result.stdout_text, "");
        EXPECT_EQ(result.exit_status, 2);
    }
}

// The width over the height of the drawing, from the SVG's own size.
double aspect(const std::string& svg) {
    std::smatch size;
    EXPECT_TRUE(std::regex_search(svg, size,
                                  std::regex("<svg width=\"([0-9]+)pt\" height=\"([0-9]+)pt\"")));
    return size.empty() ? 0 : std::stod(size[1]) / std::stod(size[2]);
}

TEST(NetMap, ASmallNetworkIsDrawnInRanksALargerOneAsAMesh) {
    const struct {
        const char* name;
        std::vector<NetFile> files;
        const char* layout;
    } cases[] = {
        {"three nodes", kBusyTriangle, "layout=dot"},
        {"eight nodes", ring(8), "layout=dot"},
        {"nine nodes", ring(9), "layout=neato"},
        {"ten nodes", ring(10), "layout=neato"},
        {"three hundred nodes", ring(300), "layout=sfdp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const ProcessResult graph = run_net(dir, c.files, {"--dot"});
        EXPECT_NE(graph.stdout_text.find(c.layout), std::string::npos);
    }
    // A ring of ten is as wide as it is high (the legend below it adds height), not a chain.
    const double ratio = aspect(drawn_svg(ring(10)));
    EXPECT_GT(ratio, 0.4);
    EXPECT_LT(ratio, 2.5);
}

#endif

// The vertices a graph names, in its order: `"NAME" [label=`.
std::vector<std::string> vertices_of(const std::string& dot) {
    std::vector<std::string> names;
    const std::regex vertex("\n  \"([^\"]+)\" \\[label=");
    for (auto v = std::sregex_iterator(dot.begin(), dot.end(), vertex); v != std::sregex_iterator();
         ++v) {
        names.push_back((*v)[1]);
    }
    return names;
}

// QR1000 to QR1005 in a ring; QR1003 also links on port 3, where it has no channel.
TEST(NetMap, AMapOfFaultsDrawsTheNodesOfFindingsAndTheirNeighbours) {
    std::vector<NetFile> files = ring(6);
    files[3] = node("QR1003", "MODE 1 1200\nMODE 2 1200\n",
                    "LINKS 1 QR1002\nLINKS 2 QR1004\nLINKS 3 QX9ZZZ\n");
    ScratchDir dir;
    const ProcessResult result = run_net(dir, files, {"--dot", "--map-only-faults"});
    EXPECT_EQ(vertices_of(result.stdout_text),
              (std::vector<std::string>{"QR1002 0-3 (QR1002.PAR)", "QR1003 0-3 (QR1003.PAR)",
                                        "QR1004 0-3 (QR1004.PAR)", "QX9ZZZ (not in the files)"}));
    EXPECT_EQ(result.exit_status, 0);
}

// The row that could name two nodes leads to both, in a style of its own.
TEST(NetMap, ARowThatCouldNameSeveralNodesIsDrawnToEach) {
    const std::vector<NetFile> files = {
        node("QX1AAA", "MODE 1 1200\n", "LINKS 1 qx2bbb\n"),
        {"B8.PAR", "MYCALL qx2bbb 8 11\nSPEED 8\nMODE 1 1200\nPARMS s 8 1\nEND\n"},
        {"B12.PAR", "MYCALL qx2bbb 12 15\nSPEED 8\nMODE 1 1200\nPARMS s 12 1\nEND\n"},
    };
    ScratchDir dir;
    const std::string dot = run_net(dir, files, {"--dot"}).stdout_text;
    for (const char* far : {"QX2BBB 8-11 (B8.PAR)", "QX2BBB 12-15 (B12.PAR)"}) {
        const std::string edge =
            std::string("  \"QX1AAA 0-3 (QX1AAA.PAR)\":P1 -- \"") + far +
            "\" [tooltip=\"QX1AAA "
            "port 1 (1200 baud, QX1AAA.PAR:5) to QX2BBB: could name this node or another\", "
            "style=dashed, color=darkorange, fontcolor=darkorange, label=\"could be\"];\n";
        EXPECT_NE(dot.find(edge), std::string::npos) << far;
    }
}

// A node whose file does not compile is drawn grey, and its tooltip says so instead of listing
// channels that were never read.
TEST(NetMap, ANodeThatDoesNotCompileSaysSoInItsTooltip) {
    const std::vector<NetFile> files = {
        node("QX1AAA", "MODE 1 1200\n", "LINKS 1 qx2bbb\n"),
        {"QX2BBB.PAR", "MYCALL qx2bbb 0 3\nSPEED 7\nMODE 1 1200\nLINKS 1 qx1aaa\n"},
    };
    ScratchDir dir;
    const std::string dot = run_net(dir, files, {"--dot"}).stdout_text;
    const std::size_t at = dot.find("\n  \"QX2BBB 0-3 (QX2BBB.PAR)\" [label=");
    ASSERT_NE(at, std::string::npos) << dot;
    const std::string vertex = dot.substr(at + 1, dot.find('\n', at + 1) - at - 1);
    EXPECT_NE(vertex.find("tooltip=\"QX2BBB, SSIDs 0-3, normal master; QX2BBB.PAR:1; does not "
                          "compile\""),
              std::string::npos)
        << vertex;
    EXPECT_NE(vertex.find("color=gray"), std::string::npos) << vertex;
}

// Two nodes of one call in directories whose names differ only outside ASCII are two vertices.
TEST(NetMap, EveryNodeIsAVertexOfItsOwnWhateverItsFilesName) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("\xC3\x84"));
    ASSERT_TRUE(dir.make_dir("\xC3\x96"));
    const NetFile same = node("QX1AAA", "MODE 1 1200\n", "");
    const ProcessResult result =
        run_net(dir, {{"\xC3\x84/N.PAR", same.second}, {"\xC3\x96/N.PAR", same.second}}, {"--dot"});
    EXPECT_EQ(vertices_of(result.stdout_text),
              (std::vector<std::string>{"QX1AAA 0-3 (?C3?84/N.PAR)", "QX1AAA 0-3 (?C3?96/N.PAR)"}));
}

// A route leading nowhere and both routes of a loop are red, so that the map shows what the
// findings say of them.
TEST(NetMap, RoutesWithAFindingAreDrawnFaulty) {
    ScratchDir dir;
    const std::string dot = run_net(dir, example_network(), {"--dot"}).stdout_text;
    for (const char* route : {"\"QX1ABC 0-7 (QX1ABC.PAR)\" -- \"QX6FGH (not in the files)\"",
                              "\"QX2BCD 0-3 (QX2BCD.PAR)\" -- \"QX6FGH (not in the files)\"",
                              "\"QX3CDE 0-3 (QX3CDE.PAR)\" -- \"QX7GHI (not in the files)\"",
                              "\"QX2BCD 0-3 (QX2BCD.PAR)\" -- \"QX8HIJ (not in the files)\""}) {
        const std::size_t at = dot.find(std::string("  ") + route + " [");
        ASSERT_NE(at, std::string::npos) << route;
        const std::string edge = dot.substr(at, dot.find('\n', at) - at);
        EXPECT_NE(edge.find("style=dotted"), std::string::npos) << edge;
        // The route via a station outside the files is only a note: not faulty.
        const bool faulty = edge.find("QX8HIJ") == std::string::npos;
        EXPECT_EQ(edge.find("color=red") != std::string::npos, faulty) << edge;
    }
}

} // namespace
} // namespace rezed
