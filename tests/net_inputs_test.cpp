// rezed-net on what is not a plain parameter file: images (alone, mixed with
// parameter files, of the same node), files that are neither, directories,
// unreadable files, thousands of files; its command line, the graph it
// writes for dot and the map it draws.
#include "tests/support/carried_programs.h"
#include "tests/support/net_run.h"
#include "tests/support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace rezed {
namespace {

using test::NetFile;
using test::run_net;

const NetFile kQx1aaa = {"QX1AAA.PAR", "MYCALL qx1aaa\n"  // 1
                                       "SPEED 8\n"        // 2
                                       "MODE 1 1200\n"    // 3
                                       "PARMS s 0 1\n"    // 4
                                       "LINKS 1 qx2bbb\n" // 5: row 0
                                       "LINKS 2 qx9zzz\n" // 6: row 1, port 2 has no channel
                                       "END\n"};
const NetFile kQx2bbb = {"QX2BBB.PAR",
                         "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx1aaa\nEND\n"};

// Compiles a parameter file into an image with rezed, in dir.
void compile_image(const ScratchDir& dir, const std::string& par, const std::string& bin) {
    const ProcessResult result = run_process({REZED_EXE, par, bin}, {.working_dir = dir.path()});
    ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
}

// Where the master's configuration block starts in an image, and the bytes of link row 1: the
// link table at block byte 120, nine bytes a row, the call first and the route at byte 7.
constexpr std::size_t kBlock = 0x8000;
constexpr std::size_t kRow1 = kBlock + 120 + 9;

TEST(NetImages, AnImageIsANodeWhoseFindingsNameItsRows) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, char>> damage; // image offset, new byte
        std::string findings;
        int exit_status;
    };
    const Case cases[] = {
        {"as rezed wrote it",
         {},
         "A.BIN: row 1: warning: link to QX9ZZZ on port 2, where this node defines no channel\n"
         "A.BIN: row 1: note: link to QX9ZZZ on port 2 names no node of the files given\n"
         "rezed-net: 2 nodes, 2 links; 0 errors, 1 warning, 1 note\n",
         0},
        // 64 is neither a port nor 0x80 + a row: reported, not followed.
        {"a damaged route",
         {{kRow1 + 7, 64}},
         "A.BIN: row 1: error: link to QX9ZZZ with the route 64, neither a port nor a row of "
         "the table\n"
         "rezed-net: 2 nodes, 1 link; 1 error, 0 warnings, 0 notes\n",
         1},
        // A C1 control sequence introducer and a DEL, which a terminal could take for the start
        // of a command, reach no terminal raw.
        {"a damaged call",
         {{kRow1, '\x9B'}, {kRow1 + 3, '\x7F'}},
         "A.BIN: row 1: warning: link to ?X9?ZZ on port 2, where this node defines no channel\n"
         "A.BIN: row 1: note: link to ?X9?ZZ on port 2 names no node of the files given\n"
         "rezed-net: 2 nodes, 2 links; 0 errors, 1 warning, 1 note\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ASSERT_TRUE(dir.write_file("A.PAR", kQx1aaa.second));
        compile_image(dir, "A.PAR", "A.BIN");
        std::string image = *dir.read_file("A.BIN");
        for (const auto& [offset, byte] : c.damage) {
            image[offset] = byte;
        }
        ASSERT_TRUE(dir.write_file("A.BIN", image));
        const ProcessResult result = run_net(dir, {kQx2bbb}, {"A.BIN"});
        EXPECT_EQ(result.stderr_text, c.findings);
        EXPECT_EQ(result.exit_status, c.exit_status);
    }
}

// A rate that differs at the two ends of a link names the image's channel, at either end.
TEST(NetImages, AFindingNamesTheChannelOfAnImageAtEitherEnd) {
    ScratchDir dir;
    const NetFile fast = {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 9600\nPARMS s 0 1\n"
                                        "LINKS 1 qx1aaa\nEND\n"};
    ASSERT_TRUE(dir.write_file("A.PAR", kQx1aaa.second));
    ASSERT_TRUE(dir.write_file(fast.first, fast.second));
    compile_image(dir, "A.PAR", "A.BIN");
    compile_image(dir, fast.first, "FAR.BIN");
    const ProcessResult near = run_net(dir, {fast}, {"A.BIN"});
    EXPECT_EQ(near.stderr_text,
              "A.BIN: row 1: warning: link to QX9ZZZ on port 2, where this node defines no channel\n"
              "A.BIN: row 1: note: link to QX9ZZZ on port 2 names no node of the files given\n"
              "A.BIN: channel 1: error: port 1 runs 1200 baud, but the far end of the link to "
              "QX2BBB runs 9600 baud on port 1 (QX2BBB.PAR:3)\n"
              "rezed-net: 2 nodes, 2 links; 1 error, 1 warning, 1 note\n");
    // The finding goes to the file given first, so the image comes second.
    const ProcessResult far = run_net(dir, {}, {"A.PAR", "FAR.BIN"});
    EXPECT_EQ(far.stderr_text,
              "A.PAR:3: error: port 1 runs 1200 baud, but the far end of the link to "
              "QX2BBB runs 9600 baud on port 1 (FAR.BIN channel 1)\n"
              "A.PAR:6: warning: link to QX9ZZZ on port 2, where this node defines no channel\n"
              "A.PAR:6: note: link to QX9ZZZ on port 2 names no node of the files given\n"
              "rezed-net: 2 nodes, 2 links; 1 error, 1 warning, 1 note\n");
}

TEST(NetImages, AnImageOfTheSameNodeAsAParameterFileIsThatNode) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("A.PAR", kQx1aaa.second));
    compile_image(dir, "A.PAR", "SAME.BIN");
    // The same call and SSIDs, one more link: a block of its own.
    ASSERT_TRUE(dir.write_file("C.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                                        "LINKS 1 qx2bbb\nLINKS 2 qx9zzz\nLINKS 3 qx3ccc\nEND\n"));
    compile_image(dir, "C.PAR", "OTHER.BIN");
    const ProcessResult same = run_net(dir, {kQx1aaa, kQx2bbb}, {"--closed", "SAME.BIN"});
    EXPECT_EQ(same.stderr_text,
              "QX1AAA.PAR:6: warning: link to QX9ZZZ on port 2, where this node defines no "
              "channel\n"
              "QX1AAA.PAR:6: error: link to QX9ZZZ on port 2 names no node of the files given\n"
              "rezed-net: 2 nodes, 2 links; 1 error, 1 warning, 0 notes\n");
    const ProcessResult differs = run_net(dir, {kQx1aaa, kQx2bbb}, {"OTHER.BIN"});
    // Block byte 138: row 2's first byte, 120 + 2 x 9.
    EXPECT_EQ(differs.stderr_text,
              "OTHER.BIN: warning: the same node as QX1AAA.PAR (QX1AAA 0-0), but its "
              "configuration block differs from what that file compiles to, first at block "
              "byte 138\n"
              "QX1AAA.PAR:6: warning: link to QX9ZZZ on port 2, where this node defines no "
              "channel\n"
              "QX1AAA.PAR:6: note: link to QX9ZZZ on port 2 names no node of the files given\n"
              "rezed-net: 2 nodes, 2 links; 0 errors, 2 warnings, 1 note\n");
}

TEST(NetInputs, WhatHoldsNoNodeIsAFindingOfItsOwn) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("DIR.PAR"));
    ASSERT_TRUE(dir.write_file("COPY.PAR", kQx2bbb.second));
    ASSERT_TRUE(symlink("QX2BBB.PAR", dir.file("LINK.PAR").c_str()) == 0);
    std::string zeros(65536, '\0');
    std::string elf = "\x7f"
                      "ELF\x02\x01\x01";
    elf.append(200, '\0');
    const ProcessResult result = run_net(dir, {kQx2bbb, {"ZERO.BIN", zeros}, {"PROGRAM", elf}},
                                         {"DIR.PAR", "MISSING.PAR", "LINK.PAR", "/dev/null"});
    EXPECT_EQ(result.stderr_text,
              "DIR.PAR: warning: a directory without parameter files (.PAR) or images (.BIN)\n"
              "MISSING.PAR: error: cannot read: No such file or directory\n"
              "LINK.PAR:5: note: link to QX1AAA on port 1 names no node of the files given\n"
              "/dev/null: error: not a regular file\n"
              "QX2BBB.PAR: note: the same file as one given before; read once\n"
              "ZERO.BIN: error: neither a parameter file (it holds NUL bytes) nor an image "
              "(Ax25CardProgram: load record at offset 0x0000 with 65535 data bytes runs past "
              "the end (15168 bytes left))\n"
              "PROGRAM: error: neither a parameter file (it holds NUL bytes) nor an image (not "
              "65,536 bytes)\n"
              "rezed-net: 1 node, 1 link; 4 errors, 1 warning, 2 notes\n");
    // Three files could not be read at all: the run could not check what it was given.
    EXPECT_EQ(result.exit_status, 2);
}

// Root reads any file: the run is an ordinary user's, as an operator runs it.
TEST(NetInputs, AFileItCannotReadIsReportedAndTheOthersAreChecked) {
    if (const std::optional<std::string> why = test::unprivileged_runs_unavailable()) {
        GTEST_SKIP() << *why;
    }
    const test::UnprivilegedProgram program(REZED_NET_EXE);
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("QX1AAA.PAR", kQx1aaa.second));
    ASSERT_TRUE(dir.write_file("QX2BBB.PAR", kQx2bbb.second));
    test::hand_to_unprivileged_user(dir);
    ASSERT_EQ(chmod(dir.file("QX1AAA.PAR").c_str(), 0), 0);
    const ProcessResult result = run_process({program.path(), "QX1AAA.PAR", "QX2BBB.PAR"},
                                             {.working_dir = dir.path(), .unprivileged = true});
    EXPECT_EQ(result.stderr_text,
              "QX1AAA.PAR: error: cannot read: Permission denied\n"
              "QX2BBB.PAR:5: note: link to QX1AAA on port 1 names no node of the files given\n"
              "rezed-net: 1 node, 1 link; 1 error, 0 warnings, 1 note\n");
    EXPECT_EQ(result.exit_status, 2);
}

// A ring: node k links to k-1 on port 1 and to k+1 on port 2.
std::vector<NetFile> ring(int nodes) {
    std::vector<NetFile> files;
    const auto call = [&](int k) {
        // Room for any int, so that the compiler can see that nothing is cut.
        char text[16];
        std::snprintf(text, sizeof text, "QR%04d", (k + nodes) % nodes);
        return std::string(text);
    };
    for (int k = 0; k < nodes; ++k) {
        files.push_back({call(k) + ".PAR", "MYCALL " + call(k) +
                                               "\nSPEED 8\nMODE 1 1200\nMODE 2 1200\n"
                                               "PARMS s 0 1\nLINKS 1 " +
                                               call(k - 1) + "\nLINKS 2 " + call(k + 1) +
                                               "\nEND\n"});
    }
    return files;
}

TEST(NetInputs, ThousandsOfFilesAreOneNetwork) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, ring(3000));
    EXPECT_EQ(result.stderr_text,
              "rezed-net: 3000 nodes, 3000 links; 0 errors, 0 warnings, 0 notes\n");
    EXPECT_EQ(result.exit_status, 0);
}

// A directory stands for its parameter files and images, in name order, and an image beside
// the parameter file it was compiled from is left out; a directory in it is not searched.
TEST(NetInputs, ADirectoryStandsForTheNodeFilesInIt) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("NET"));
    ASSERT_TRUE(dir.make_dir("NET/SUB.PAR"));
    // The image beside QX1AAA.PAR holds an older configuration of the node: were it read, it
    // would be reported as differing from the file.
    ASSERT_TRUE(dir.write_file("NET/QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\n"
                                                 "PARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"));
    compile_image(dir, "NET/QX1AAA.PAR", "NET/QX1AAA.BIN");
    ASSERT_TRUE(dir.write_file("NET/QX1AAA.PAR", kQx1aaa.second));
    ASSERT_TRUE(dir.write_file("C.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                                        "LINKS 1 qx2bbb\nEND\n"));
    compile_image(dir, "C.PAR", "NET/C.BIN");
    ASSERT_EQ(std::rename(dir.file("NET/C.BIN").c_str(), dir.file("NET/c.bin").c_str()), 0);
    ASSERT_TRUE(dir.write_file("NET/qx2bbb.par", kQx2bbb.second));
    // Compiled from another file of the same node: left out by the name of qx2bbb.par beside it,
    // in whatever case; read, it would add a link to QX3CCC.
    ASSERT_TRUE(dir.write_file("B.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                                        "LINKS 1 qx1aaa\nLINKS 1 qx3ccc\nEND\n"));
    compile_image(dir, "B.PAR", "NET/QX2BBB.BIN");
    ASSERT_TRUE(dir.write_file("NET/README", "not a node"));
    const ProcessResult result = run_net(dir, {}, {"NET/"});
    EXPECT_EQ(result.stderr_text,
              "NET/QX1AAA.PAR:6: warning: link to QX9ZZZ on port 2, where this node defines no "
              "channel\n"
              "NET/QX1AAA.PAR:6: note: link to QX9ZZZ on port 2 names no node of the files given\n"
              "NET/c.bin: row 0: warning: link to QX2BBB on port 1 is one-sided: QX2BBB "
              "(NET/qx2bbb.par) lists no link to QX3CCC\n"
              "NET/c.bin: warning: the network falls into 2 parts that no link joins: 2 nodes "
              "(QX1AAA, QX2BBB); 1 node (QX3CCC)\n"
              "rezed-net: 3 nodes, 3 links; 0 errors, 3 warnings, 1 note\n");
    EXPECT_EQ(result.exit_status, 0);
}

constexpr const char* kUsage =
    "Usage: rezed-net [--closed] [--from NODE] [--dot] [--map FILE] [--map-format FORMAT]\n"
    "                 [--map-only-faults] FILE|DIRECTORY...\n";

TEST(NetCommandLine, AskedForHelpOrGivenABadLineItSaysHowToCallIt) {
    ScratchDir dir;
    // --help where it stands, also among files; -h the same.
    const ProcessResult help = run_net(dir, {}, {"A.PAR", "--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_TRUE(help.stdout_text.starts_with(kUsage));
    EXPECT_EQ(run_net(dir, {}, {"-h"}).stdout_text, help.stdout_text);
    const ProcessResult version = run_net(dir, {}, {"A.PAR", "--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.stdout_text, test::expected_version("rezed-net"));
#ifdef REZED_NET_HAS_MAP
    EXPECT_NE(help.stdout_text.find("--map FILE      draw the network's map into FILE, as svg, "
                                    "png or pdf by its\n"),
              std::string::npos);
#else
    EXPECT_NE(help.stdout_text.find("--map FILE      missing"), std::string::npos);
#endif
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{}, "rezed-net: no parameter file or image given\n"},
        {{"--closd", "A.PAR"}, "rezed-net: unknown option '--closd'\n"},
        {{"A.PAR", "--map"}, "rezed-net: option '--map' needs a value\n"},
        {{"--map=a.svg", "--map", "b.svg", "A.PAR"}, "rezed-net: --map is given twice\n"},
        {{"-x.PAR"}, "rezed-net: unknown option '-x.PAR'\n"},
        {{"A.PAR", "--from"}, "rezed-net: option '--from' needs a value\n"},
        {{"--from", "A", "--from", "B", "A.PAR"}, "rezed-net: --from is given twice\n"},
        {{"--from", "A", "--dot", "A.PAR"},
         "rezed-net: --from, --dot and --map - each write standard output: give one of them\n"},
        {{"--dot", "--map", "-", "--map-format", "svg", "A.PAR"},
         "rezed-net: --from, --dot and --map - each write standard output: give one of them\n"},
        {{"--map-format=svg", "A.PAR"}, "rezed-net: --map-format without --map\n"},
        {{"--map-only-faults", "A.PAR"}, "rezed-net: --map-only-faults without --map or --dot\n"},
    };
    for (const auto& [options, message] : bad) {
        SCOPED_TRACE(message);
        const ProcessResult result = run_net(dir, {}, options);
        EXPECT_EQ(result.stderr_text, message + "Try 'rezed-net --help'.\n");
        EXPECT_EQ(result.exit_status, 2);
    }
}

// A file whose name begins with '-' follows "--"; a long option counts by its beginning.
TEST(NetCommandLine, AFileBeginningWithADashFollowsTheEndOfOptions) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, {{"-X.PAR", kQx2bbb.second}}, {"--clo", "--"});
    // --closed: the link to a call of no file given is an error, no longer a note.
    EXPECT_EQ(result.stderr_text,
              "-X.PAR:5: error: link to QX1AAA on port 1 names no node of the files given\n"
              "rezed-net: 1 node, 1 link; 1 error, 0 warnings, 0 notes\n");
    EXPECT_EQ(result.exit_status, 1);
}

// Three nodes: a link at both ends, a one-sided link with a port that has no
// channel, a route via another station and a call outside the files.
const std::vector<NetFile> kSmallNetwork = {
    {"QX1AAA.PAR", "MYCALL qx1aaa 0 7\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\n"
                   "LINKS qx2bbb qx3ccc\nEND\n"},
    {"QX2BBB.PAR", "SOLO\nMYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx1aaa\n"
                   "LINKS 3 qx3ccc\nEND\n"},
    {"QX3CCC.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 9600\nPARMS s 0 1\nLINKS 1 qx9zzz-2\nEND\n"},
};

// The graph's lines after its header and legend: a vertex per node named by call, SSIDs and
// file, with a cell per port its links use; an edge per link from its port's cell.
TEST(NetGraph, TheDotGraphHasAVertexPerNodeAndAnEdgePerLink) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, kSmallNetwork, {"--dot"});
    const std::string& dot = result.stdout_text;
    ASSERT_TRUE(dot.starts_with("graph network {\n  graph [layout=dot, ")) << dot;
    EXPECT_NE(dot.find("label=<<TABLE"), std::string::npos);
    EXPECT_NE(dot.find("<B>Legend</B>"), std::string::npos);
    const std::size_t body = dot.find("  node [");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(
        dot.substr(body),
        "  node [shape=Mrecord, style=filled, fillcolor=white, fontname=\"Helvetica\", "
        "fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n"
        "  \"QX1AAA 0-7 (QX1AAA.PAR)\" [label=\"{QX1AAA\\nSSIDs\\ 0-7|{<P1> P1\\ 1200}}\", "
        "tooltip=\"QX1AAA, SSIDs 0-7, normal master; QX1AAA.PAR:1; channels: 1 at 1200 "
        "baud\"];\n"
        "  \"QX2BBB 0-0 (QX2BBB.PAR)\" [label=\"{QX2BBB\\nSSIDs\\ 0-0\\nsolomaster|"
        "{<P1> P1\\ 1200|<P3> P3\\ no channel}}\", tooltip=\"QX2BBB, SSIDs 0-0, solomaster; "
        "QX2BBB.PAR:2; channels: 1 at 1200 baud\"];\n"
        "  \"QX3CCC 0-0 (QX3CCC.PAR)\" [label=\"{QX3CCC\\nSSIDs\\ 0-0|{<P1> P1\\ 9600}}\", "
        "tooltip=\"QX3CCC, SSIDs 0-0, normal master; QX3CCC.PAR:1; channels: 1 at 9600 "
        "baud\"];\n"
        "  \"QX9ZZZ-2 (not in the files)\" [label=\"QX9ZZZ-2\\nnot in the files\", "
        "shape=ellipse, style=\"filled,dashed\", tooltip=\"QX9ZZZ-2: a call that names no "
        "node of the "
        "files\"];\n"
        "  \"QX3CCC 0-0 (QX3CCC.PAR)\":P1 -- \"QX9ZZZ-2 (not in the files)\" [tooltip=\"QX3CCC "
        "port 1 (9600 baud, QX3CCC.PAR:5) to QX9ZZZ-2: a call outside the files\"];\n"
        "  \"QX1AAA 0-7 (QX1AAA.PAR)\":P1 -- \"QX2BBB 0-0 (QX2BBB.PAR)\":P1 [tooltip=\"QX1AAA "
        "port 1 (1200 baud, QX1AAA.PAR:5) and QX2BBB port 1 (1200 baud, QX2BBB.PAR:6): "
        "listed at both ends\"];\n"
        "  \"QX1AAA 0-7 (QX1AAA.PAR)\" -- \"QX3CCC 0-0 (QX3CCC.PAR)\" [tooltip=\"QX1AAA "
        "reaches QX3CCC via QX2BBB (QX1AAA.PAR:6)\", style=dotted, color=gray30, "
        "fontcolor=gray30, label=\"via QX2BBB\"];\n"
        "  \"QX2BBB 0-0 (QX2BBB.PAR)\":P3 -- \"QX3CCC 0-0 (QX3CCC.PAR)\" [tooltip=\"QX2BBB "
        "port 3 (no channel, QX2BBB.PAR:7) to QX3CCC: one-sided, no link back pairs with "
        "it; faulty: see the findings\", style=dashed, color=red, fontcolor=red, "
        "penwidth=2];\n"
        "}\n");
    EXPECT_EQ(result.exit_status, 0);
}

// The edge lines of a DOT graph, each as "FROM -- TO" by the calls of its ends, with the line.
std::vector<std::pair<std::string, std::string>> dot_edges(const std::string& dot) {
    std::vector<std::pair<std::string, std::string>> edges;
    std::size_t at = 0;
    while ((at = dot.find(" -- ", at)) != std::string::npos) {
        const std::size_t begin = dot.rfind('\n', at) + 1;
        const std::size_t end = dot.find('\n', at);
        const std::string line = dot.substr(begin, end - begin);
        const auto call = [](const std::string& text, std::size_t from) {
            const std::size_t quote = text.find('"', from) + 1;
            return text.substr(quote, text.find(' ', quote) - quote);
        };
        edges.push_back({call(line, 0) + " -- " + call(line, line.find(" -- ")), line});
        at = end;
    }
    return edges;
}

// Which edges are red, dashed or dotted, and that a link to the node itself draws no loop.
TEST(NetGraph, EachKindOfLinkIsDrawnInItsOwnStyle) {
    ScratchDir dir;
    const std::vector<NetFile> files = {
        {"A.PAR", "MYCALL qx1aaa 0 7\nSPEED 8\nMODE 1 1200\nMODE 2 1200\nMODE 3 1200\n"
                  "LINKS 1 qx2bbb\n"      // paired, but the far end runs 9600 baud
                  "LINKS 2 qx3ccc\n"      // one-sided, on a port with a channel
                  "LINKS 3 qx1aaa-5\nEND\n"}, // the node itself
        {"B.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 9600\nLINKS 1 qx1aaa\n"
                  "LINKS qx1aaa qx3ccc\nEND\n"}, // a route via QX1AAA
        {"C.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nEND\n"},
    };
    const ProcessResult result = run_net(dir, files, {"--dot"});
    const struct {
        const char* edge;
        bool red;
        bool dashed;
        bool dotted;
    } expected[] = {
        {"QX1AAA -- QX2BBB", true, false, false},
        {"QX1AAA -- QX3CCC", false, true, false},
        {"QX2BBB -- QX3CCC", false, false, true},
    };
    const auto edges = dot_edges(result.stdout_text);
    ASSERT_EQ(edges.size(), std::size(expected)) << result.stdout_text;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto& [ends, line] = edges[i];
        EXPECT_EQ(ends, expected[i].edge) << line;
        EXPECT_EQ(line.find("color=red") != std::string::npos, expected[i].red) << line;
        EXPECT_EQ(line.find("style=dashed") != std::string::npos, expected[i].dashed) << line;
        EXPECT_EQ(line.find("style=dotted") != std::string::npos, expected[i].dotted) << line;
    }
}

#ifdef REZED_DOT_EXE
TEST(NetGraph, DotDrawsTheExampleNetwork) {
    std::vector<std::string> argv = {REZED_NET_EXE, "--dot"};
    for (const char* name :
         {"QX1ABC-8", "QX1ABC", "QX2BCD", "QX3CDE", "QX4DEF", "QX5EFG", "QX5EFG2"}) {
        argv.push_back(std::string("examples/network/") + name + ".PAR");
    }
    const ProcessResult graph = run_process(argv, {.working_dir = REZED_SOURCE_DIR});
    ASSERT_EQ(graph.exit_status, 1);
    const ProcessResult drawn =
        run_process({REZED_DOT_EXE, "-Tsvg"}, {.stdin_text = graph.stdout_text});
    EXPECT_EQ(drawn.exit_status, 0);
    EXPECT_EQ(drawn.stderr_text, "");
    EXPECT_NE(drawn.stdout_text.find("<svg"), std::string::npos);
}
#endif

#ifdef REZED_NET_HAS_MAP
TEST(NetMap, TheMapIsWellFormedSvgNamingEveryNode) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, kSmallNetwork, {"--map", "net.svg"}, {"net.svg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.stdout_text, "");
    const std::optional<std::string> svg = dir.read_file("net.svg");
    ASSERT_TRUE(svg);
    for (const char* text : {">QX1AAA</text>", ">QX2BBB</text>", ">QX3CCC</text>",
                             ">QX9ZZZ&#45;2</text>", ">solomaster</text>"}) {
        EXPECT_NE(svg->find(text), std::string::npos) << text;
    }
#ifdef REZED_XMLLINT_EXE
    const ProcessResult lint =
        run_process({REZED_XMLLINT_EXE, "--noout", "--nonet", dir.file("net.svg")});
    EXPECT_EQ(lint.exit_status, 0) << lint.stderr_text;
    EXPECT_EQ(lint.stderr_text, "");
#else
    ADD_FAILURE() << "xmllint (libxml2-utils) is needed to check the map";
#endif
}

TEST(NetMap, AMapThatCannotBeWrittenFailsAndOverwritesNoInput) {
    ScratchDir dir;
    const ProcessResult missing_dir = run_net(dir, kSmallNetwork, {"--map", "no/such/net.svg"});
    EXPECT_EQ(missing_dir.exit_status, 2);
    EXPECT_TRUE(missing_dir.stderr_text.ends_with(
        "rezed-net: cannot write the map no/such/net.svg: No such file or directory\n"))
        << missing_dir.stderr_text;
    const ProcessResult onto_input =
        run_net(dir, kSmallNetwork, {"--map-format", "svg", "--map", "QX1AAA.PAR"});
    EXPECT_EQ(onto_input.exit_status, 2);
    EXPECT_EQ(onto_input.stderr_text,
              "rezed-net: the map QX1AAA.PAR would replace a file given to check\n");
    EXPECT_EQ(dir.read_file("QX1AAA.PAR"), kSmallNetwork[0].second);
}
#else
TEST(NetMap, WithoutGraphvizTheMapIsRefused) {
    ScratchDir dir;
    const ProcessResult result = run_net(dir, kSmallNetwork, {"--map", "net.svg"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.stderr_text,
              "rezed-net: --map is not available: this rezed-net was built without Graphviz's "
              "library (libgvc), so it cannot draw a map; --dot writes the graph for the dot "
              "program\n");
}
#endif

} // namespace
} // namespace rezed
