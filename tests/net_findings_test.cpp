// rezed-net's findings between the nodes of small networks, written here
// line by line, with the exact lines it must report and its exit status;
// and the example network against its golden file.
#include "tests/support/net_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rezed {
namespace {

using test::NetFile;
using test::run_net;

struct NetCase {
    const char* name;
    std::vector<NetFile> files;
    std::vector<std::string> options;
    std::string findings; // standard error, summary included
    int exit_status;
};

// A case shows as its name, not as the bytes of the record.
void PrintTo(const NetCase& c, std::ostream* os) {
    *os << c.name;
}

// Channel 1 at 1200 baud with user SSID 0, linked to QX2BBB: the far end of most cases.
const NetFile kQx1aaa = {"QX1AAA.PAR", "MYCALL qx1aaa 0 3\n"
                                       "SPEED 8\n"
                                       "MODE 1 1200\n"
                                       "PARMS s 0 1\n"
                                       "LINKS 1 qx2bbb\n"
                                       "END\n"};

const NetFile kQx2bbb = {"QX2BBB.PAR", "MYCALL qx2bbb 0 3\n"
                                       "SPEED 8\n"
                                       "MODE 1 1200\n"
                                       "PARMS s 0 1\n"
                                       "LINKS 1 qx1aaa\n"
                                       "END\n"};

std::string clean(const char* nodes_and_links) {
    return std::string("rezed-net: ") + nodes_and_links + "; 0 errors, 0 warnings, 0 notes\n";
}

const NetCase kCases[] = {
    {"a link listed at both ends at the same rate", {kQx1aaa, kQx2bbb}, {},
     clean("2 nodes, 1 link"), 0},
    {"two nodes at one site with the SSIDs 0-7 and 8-15",
     {{"LOW.PAR", "MYCALL qx1aaa 0 7\nSPEED 8\nMODE 2 9600\nPARMS s 0 2\n"
                  "LINKS 2 qx1aaa-8\nEND\n"},
      {"HIGH.PAR", "MYCALL qx1aaa 8 15\nSPEED 8\nMODE 2 9600\nPARMS s 8 2\n"
                   "LINKS 2 qx1aaa-0\nEND\n"}},
     {}, clean("2 nodes, 1 link"), 0},
    // Paired in the order written, one of the two would pair 1200 with 9600 baud.
    {"a neighbour on two ports",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nMODE 2 9600\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb\nLINKS 2 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 3 1200\nMODE 4 9600\nPARMS s 0 3\n"
                     "LINKS 4 qx1aaa\nLINKS 3 qx1aaa\nEND\n"}},
     {}, clean("2 nodes, 2 links"), 0},
    {"a neighbour on two ports listed in the same order",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nMODE 2 9600\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb\nLINKS 2 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 3 1200\nMODE 4 9600\nPARMS s 0 3\n"
                     "LINKS 3 qx1aaa\nLINKS 4 qx1aaa\nEND\n"}},
     {}, clean("2 nodes, 2 links"), 0},
    {"the two ends of a link at different rates",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb 0 3\nSPEED 8\nMODE 1 9600\nPARMS s 0 1\n"
                              "LINKS 1 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:3: error: port 1 runs 1200 baud, but the far end of the link to QX2BBB runs "
     "9600 baud on port 1 (QX2BBB.PAR:3)\n"
     "rezed-net: 2 nodes, 1 link; 1 error, 0 warnings, 0 notes\n",
     1},
    // QX2BBB-5 is the user SSID of channel 2 at QX2BBB, so the row on port 1
    // meets channel 2 there, and the other row channel 1: both at other rates,
    // though the ports paired the other way would agree.
    {"a user SSID fixes the far channel",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 9600\nMODE 2 1200\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb-5\nLINKS 2 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb 0 7\nSPEED 8\nMODE 1 9600\nMODE 2 1200\nPARMS s 5 2\n"
                     "LINKS 1 qx1aaa\nLINKS 2 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:3: error: port 1 runs 9600 baud, but the far end of the link to QX2BBB-5 "
     "runs 1200 baud on port 2 (QX2BBB.PAR:4)\n"
     "QX1AAA.PAR:4: error: port 2 runs 1200 baud, but the far end of the link to QX2BBB runs "
     "9600 baud on port 1 (QX2BBB.PAR:3)\n"
     "rezed-net: 2 nodes, 2 links; 2 errors, 0 warnings, 0 notes\n",
     1},
    {"a link on a port without a channel",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 3 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 3, where this node defines no channel\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a link that the far node does not list",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                              "LINKS 1 qx3ccc\nEND\n"},
      {"QX3CCC.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 is one-sided: QX2BBB (QX2BBB.PAR) lists "
     "no link to QX1AAA\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 1 warning, 0 notes\n",
     0},
    // The far node's one link is the one it does not list, so it is not without links.
    {"a link to a node that lists none",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 is one-sided: QX2BBB (QX2BBB.PAR) lists "
     "no link to QX1AAA\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a far node that reaches this one only via another station",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                              "LINKS 1 qx3ccc\nLINKS qx3ccc qx1aaa\nEND\n"},
      {"QX3CCC.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"}},
     {},
     "QX1AAA.PAR:5: note: link to QX2BBB on port 1: QX2BBB (QX2BBB.PAR) reaches QX1AAA only "
     "via another station\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 0 warnings, 1 note\n",
     0},
    {"a link to a call outside the files", {kQx1aaa}, {},
     "QX1AAA.PAR:5: note: link to QX2BBB on port 1 names no node of the files given\n"
     "rezed-net: 1 node, 1 link; 0 errors, 0 warnings, 1 note\n",
     0},
    {"a link to a call outside the files of a closed network", {kQx1aaa}, {"--closed"},
     "QX1AAA.PAR:5: error: link to QX2BBB on port 1 names no node of the files given\n"
     "rezed-net: 1 node, 1 link; 1 error, 0 warnings, 0 notes\n",
     1},
    // QX2BBB-9 has the right call but an SSID outside the node's range.
    {"a neighbour's SSID that no node has",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb-9\nEND\n"},
      kQx2bbb},
     {},
     "QX1AAA.PAR:5: note: link to QX2BBB-9 on port 1 names no node of the files given\n"
     "QX2BBB.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists "
     "no link to QX2BBB\n"
     "rezed-net: 2 nodes, 2 links; 0 errors, 1 warning, 1 note\n",
     0},
    {"two nodes that answer to the same call and SSIDs",
     {kQx1aaa, kQx2bbb,
      {"OTHER.PAR", "* the same call again\nMYCALL qx2bbb 3 9\nSPEED 8\nMODE 1 1200\n"
                    "PARMS s 3 1\nEND\n"}},
     {},
     "OTHER.PAR:2: error: QX2BBB 3-9 and QX2BBB 0-3 (QX2BBB.PAR) both answer to the SSID 3\n"
     "OTHER.PAR:2: note: QX2BBB 3-9 has no link to or from any node\n"
     "rezed-net: 3 nodes, 1 link; 1 error, 0 warnings, 1 note\n",
     1},
    {"a row that could name two nodes",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"},
      {"B8.PAR", "MYCALL qx2bbb 8 11\nSPEED 8\nMODE 1 1200\nPARMS s 8 1\nLINKS 1 qx1aaa\nEND\n"},
      {"B12.PAR", "MYCALL qx2bbb 12 15\nSPEED 8\nMODE 1 1200\nPARMS s 12 1\n"
                  "LINKS 1 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 could name QX2BBB 8-11 (B8.PAR) or "
     "QX2BBB 12-15 (B12.PAR)\n"
     "B8.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists no "
     "link to QX2BBB\n"
     "B12.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists no "
     "link to QX2BBB\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 3 warnings, 0 notes\n",
     0},
    {"a row naming its own node",
     {{"QX1AAA.PAR", "MYCALL qx1aaa 0 7\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                     "LINKS 1 qx1aaa-5\nEND\n"}},
     {},
     "QX1AAA.PAR:5: note: link to QX1AAA-5 on port 1 names this node itself\n"
     "rezed-net: 1 node, 0 links; 0 errors, 0 warnings, 1 note\n",
     0},
    {"a node without any link",
     {kQx1aaa, kQx2bbb, {"QX3CCC.PAR", "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nMYCALL qx3ccc\nEND\n"}},
     {},
     "QX3CCC.PAR:4: note: QX3CCC 0-0 has no link to or from any node\n"
     "rezed-net: 3 nodes, 1 link; 0 errors, 0 warnings, 1 note\n",
     0},
    // The default call comes from the base name, not from the directory.
    {"a node that takes its call from its file's name",
     {kQx1aaa, {"sub/QX2BBB.PAR", "SPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx1aaa\nEND\n"}},
     {},
     "sub/QX2BBB.PAR: note: no MYCALL line: the node is QX2BBB 0-15, from the file name\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 0 warnings, 1 note\n",
     0},
    // Its first three diagnostics; the check of QX1AAA's link to it waits.
    {"a node that does not compile",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 7\nMODE 1 1200\nLINKS 1 qx1aaa\n"
                              "LINKS 99 qx1aaa\nMODE 2 x\n"}},
     {},
     "QX2BBB.PAR: error: does not compile (5 errors, 1 warning); the first follow, 'rezed "
     "QX2BBB.PAR' shows all\n"
     "QX2BBB.PAR:2: error: parameter out of range\n"
     "QX2BBB.PAR:5: error: can't link\n"
     "QX2BBB.PAR:6: error: parameter out of range\n"
     "rezed-net: 2 nodes, 0 links; 4 errors, 0 warnings, 0 notes; checks skipped for 1 node that "
     "does not compile\n",
     1},
};

class NetFindings : public testing::TestWithParam<NetCase> {};

TEST_P(NetFindings, ReportsExactlyTheseFindings) {
    const NetCase& c = GetParam();
    ScratchDir dir;
    dir.make_dir("sub");
    const ProcessResult result = run_net(dir, c.files, c.options);
    EXPECT_EQ(result.stderr_text, c.findings);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(result.exit_status, c.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Networks, NetFindings, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NetCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                                 '_');
                             return name;
                         });

std::string read_source_file(const std::string& relative) {
    std::ifstream in(std::string(REZED_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The example network's files, as the shell lists examples/network/*.PAR in the C locale.
std::vector<std::string> example_network() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(REZED_SOURCE_DIR) + "/examples/network")) {
        if (entry.path().extension() == ".PAR") {
            files.push_back("examples/network/" + entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(NetExample, ShowsEveryKindOfFindingAsTheGoldenFileHoldsThem) {
    std::vector<std::string> argv = example_network();
    EXPECT_GE(argv.size(), 5u);
    EXPECT_LE(argv.size(), 8u);
    argv.insert(argv.begin(), REZED_NET_EXE);
    const ProcessResult result = run_process(argv, {.working_dir = REZED_SOURCE_DIR});
    EXPECT_EQ(result.stderr_text, read_source_file("tests/golden/network.err"));
    EXPECT_EQ(result.exit_status, 1);
}

} // namespace
} // namespace rezed
