// rezed-net's findings between the nodes of small networks, written here
// line by line, with the exact lines it must report and its exit status;
// and the example network against its golden file.
#include "tests/support/net_run.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace rezed {
namespace {

using test::NetFile;
using test::run_net;

// One network and everything rezed-net must say about it. The order of files matters, because
// findings come out file by file in that order. In these cases the exit status is 1 as soon as one
// finding is an error, and 0 with warnings and notes alone. The name also becomes the test's name,
// so it must stay unique once its spaces and punctuation are replaced.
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

// With nothing to report, the summary line is the whole of standard error. The caller writes the
// counts out in words, because singular and plural differ: "2 nodes, 1 link" but "2 nodes, 2
// links".
std::string clean(const char* nodes_and_links) {
    return std::string("rezed-net: ") + nodes_and_links + "; 0 errors, 0 warnings, 0 notes\n";
}

// A node with channels 1 to 3 at 1200 baud: its LINKS lines start at line 7.
NetFile relay(const std::string& call, const std::string& links) {
    return {call + ".PAR", "MYCALL " + call +
                               "\n"              // 1
                               "SPEED 8\n"       // 2
                               "MODE 1 1200\n"   // 3
                               "MODE 2 1200\n"   // 4
                               "MODE 3 1200\n"   // 5
                               "PARMS s 0 1\n" + // 6
                               links +
                               "END\n"};
}

// Two rows that list each other count as one link. A one-sided row counts as a link too, but does
// not join its two ends into one part. Findings follow the order of the files given, not the
// alphabet, which is why B8.PAR comes before B12.PAR, and then the order of lines. The warning
// about separate parts stands at the MYCALL line of the first node of the second part it names:
// with 3 nodes from QX3CCC on and then 2 nodes from QX1AAA on, that is QX1AAA.PAR:1.
const NetCase kCases[] = {
    {"a link listed at both ends at the same rate",
     {kQx1aaa, kQx2bbb},
     {},
     clean("2 nodes, 1 link"),
     0},
    {"two nodes at one site with the SSIDs 0-7 and 8-15",
     {{"LOW.PAR", "MYCALL qx1aaa 0 7\nSPEED 8\nMODE 2 9600\nPARMS s 0 2\n"
                  "LINKS 2 qx1aaa-8\nEND\n"},
      {"HIGH.PAR", "MYCALL qx1aaa 8 15\nSPEED 8\nMODE 2 9600\nPARMS s 8 2\n"
                   "LINKS 2 qx1aaa-0\nEND\n"}},
     {},
     clean("2 nodes, 1 link"),
     0},
    // Paired in the order written, one of the two would pair 1200 with 9600 baud.
    {"a neighbour on two ports",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nMODE 2 9600\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb\nLINKS 2 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 3 1200\nMODE 4 9600\nPARMS s 0 3\n"
                     "LINKS 4 qx1aaa\nLINKS 3 qx1aaa\nEND\n"}},
     {},
     clean("2 nodes, 2 links"),
     0},
    {"a neighbour on two ports listed in the same order",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nMODE 2 9600\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb\nLINKS 2 qx2bbb\nEND\n"},
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 3 1200\nMODE 4 9600\nPARMS s 0 3\n"
                     "LINKS 3 qx1aaa\nLINKS 4 qx1aaa\nEND\n"}},
     {},
     clean("2 nodes, 2 links"),
     0},
    {"the two ends of a link at different rates",
     {kQx1aaa,
      {"QX2BBB.PAR", "MYCALL qx2bbb 0 3\nSPEED 8\nMODE 1 9600\nPARMS s 0 1\n"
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
     {kQx1aaa,
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                     "LINKS 1 qx3ccc\nEND\n"},
      {"QX3CCC.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"}},
     {},
     "QX1AAA.PAR:1: warning: the network falls into 2 parts that no link joins: 2 nodes "
     "(QX2BBB, QX3CCC); 1 node (QX1AAA)\n"
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 is one-sided: QX2BBB (QX2BBB.PAR) lists "
     "no link to QX1AAA\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 2 warnings, 0 notes\n",
     0},
    // The far node's one link is the one it does not list, so it is not without links.
    {"a link to a node that lists none",
     {kQx1aaa, {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 is one-sided: QX2BBB (QX2BBB.PAR) lists "
     "no link to QX1AAA\n"
     "QX2BBB.PAR:1: warning: the network falls into 2 parts that no link joins: 1 node "
     "(QX1AAA); 1 node (QX2BBB)\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 2 warnings, 0 notes\n",
     0},
    // QX3CCC, the station in between, has a link to QX1AAA: the route leads somewhere.
    {"a far node that reaches this one only via another station",
     {kQx1aaa,
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\n"
                     "LINKS 1 qx3ccc\nLINKS qx3ccc qx1aaa\nEND\n"},
      {"QX3CCC.PAR", "MYCALL qx3ccc\nSPEED 8\nMODE 1 1200\nMODE 2 1200\nPARMS s 0 1\n"
                     "LINKS 1 qx2bbb\nLINKS 2 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:1: warning: the network falls into 2 parts that no link joins: 2 nodes "
     "(QX2BBB, QX3CCC); 1 node (QX1AAA)\n"
     "QX1AAA.PAR:5: note: link to QX2BBB on port 1: QX2BBB (QX2BBB.PAR) reaches QX1AAA only "
     "via another station\n"
     "QX3CCC.PAR:7: warning: link to QX1AAA on port 2 is one-sided: QX1AAA (QX1AAA.PAR) lists "
     "no link to QX3CCC\n"
     "rezed-net: 3 nodes, 3 links; 0 errors, 2 warnings, 1 note\n",
     0},
    {"a link to a call outside the files",
     {kQx1aaa},
     {},
     "QX1AAA.PAR:5: note: link to QX2BBB on port 1 names no node of the files given\n"
     "rezed-net: 1 node, 1 link; 0 errors, 0 warnings, 1 note\n",
     0},
    {"a link to a call outside the files of a closed network",
     {kQx1aaa},
     {"--closed"},
     "QX1AAA.PAR:5: error: link to QX2BBB on port 1 names no node of the files given\n"
     "rezed-net: 1 node, 1 link; 1 error, 0 warnings, 0 notes\n",
     1},
    // QX2BBB-9 has the right call but an SSID outside the node's range.
    {"a neighbour's SSID that no node has",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb-9\nEND\n"},
      kQx2bbb},
     {},
     "QX1AAA.PAR:5: note: link to QX2BBB-9 on port 1 names no node of the files given\n"
     "QX2BBB.PAR:1: warning: the network falls into 2 parts that no link joins: 1 node "
     "(QX1AAA); 1 node (QX2BBB)\n"
     "QX2BBB.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists "
     "no link to QX2BBB\n"
     "rezed-net: 2 nodes, 2 links; 0 errors, 2 warnings, 1 note\n",
     0},
    {"two nodes that answer to the same call and SSIDs",
     {kQx1aaa,
      kQx2bbb,
      {"OTHER.PAR", "* the same call again\nMYCALL qx2bbb 3 9\nSPEED 8\nMODE 1 1200\n"
                    "PARMS s 3 1\nEND\n"}},
     {},
     "OTHER.PAR:2: error: QX2BBB 3-9 and QX2BBB 0-3 (QX2BBB.PAR) both answer to the SSID 3\n"
     "OTHER.PAR:2: note: QX2BBB 3-9 has no link to or from any node\n"
     "OTHER.PAR:2: warning: the network falls into 2 parts that no link joins: 2 nodes "
     "(QX1AAA, QX2BBB); 1 node (QX2BBB-3)\n"
     "rezed-net: 3 nodes, 1 link; 1 error, 1 warning, 1 note\n",
     1},
    {"a row that could name two nodes",
     {{"QX1AAA.PAR", "MYCALL qx1aaa\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"},
      {"B8.PAR", "MYCALL qx2bbb 8 11\nSPEED 8\nMODE 1 1200\nPARMS s 8 1\nLINKS 1 qx1aaa\nEND\n"},
      {"B12.PAR", "MYCALL qx2bbb 12 15\nSPEED 8\nMODE 1 1200\nPARMS s 12 1\n"
                  "LINKS 1 qx1aaa\nEND\n"}},
     {},
     "QX1AAA.PAR:5: warning: link to QX2BBB on port 1 could name QX2BBB 8-11 (B8.PAR) or "
     "QX2BBB 12-15 (B12.PAR)\n"
     "B8.PAR:1: warning: the network falls into 3 parts that no link joins: 1 node (QX1AAA); "
     "1 node (QX2BBB-8); 1 node (QX2BBB-12)\n"
     "B8.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists no "
     "link to QX2BBB\n"
     "B12.PAR:5: warning: link to QX1AAA on port 1 is one-sided: QX1AAA (QX1AAA.PAR) lists no "
     "link to QX2BBB\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 4 warnings, 0 notes\n",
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
     "QX3CCC.PAR:4: warning: the network falls into 2 parts that no link joins: 2 nodes "
     "(QX1AAA, QX2BBB); 1 node (QX3CCC)\n"
     "rezed-net: 3 nodes, 1 link; 0 errors, 1 warning, 1 note\n",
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
     {kQx1aaa,
      {"QX2BBB.PAR", "MYCALL qx2bbb\nSPEED 7\nMODE 1 1200\nLINKS 1 qx1aaa\n"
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
    // QX7ZZZ lies outside the files: only QX2BBB could say how to reach it, and it does not.
    {"a route via a station with no way on",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\n")},
     {},
     "QX1AAA.PAR:8: warning: QX1AAA reaches QX7ZZZ via QX2BBB, but QX2BBB (QX2BBB.PAR) has no "
     "link or route to QX7ZZZ\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a route via a station that links on",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx7zzz\n")},
     {},
     "QX2BBB.PAR:8: note: link to QX7ZZZ on port 2 names no node of the files given\n"
     "rezed-net: 2 nodes, 2 links; 0 errors, 0 warnings, 1 note\n",
     0},
    // QX2BBB writes QX3CCC with another SSID than QX1AAA does: both name the same node.
    {"a route via a station that names the destination in its own way",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx3ccc-2\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc-5\n"),
      {"QX3CCC.PAR", "MYCALL qx3ccc 0 7\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nLINKS 1 qx2bbb\nEND\n"}},
     {},
     clean("3 nodes, 2 links"), 0},
    // Each sends QX7ZZZ's traffic to the other: reported once, at the first of the two.
    {"a route that loops between two nodes",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS qx1aaa qx7zzz\n")},
     {},
     "QX1AAA.PAR:8: warning: QX1AAA reaches QX7ZZZ via QX2BBB, but the route comes back: "
     "QX1AAA > QX2BBB > QX1AAA\n"
     "rezed-net: 2 nodes, 1 link; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a route that loops through three nodes, in a closed network",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS 2 qx3ccc\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\nLINKS qx3ccc qx7zzz\n"),
      relay("QX3CCC", "LINKS 1 qx1aaa\nLINKS 2 qx2bbb\nLINKS qx1aaa qx7zzz\n")},
     {"--closed"},
     "QX1AAA.PAR:9: error: QX1AAA reaches QX7ZZZ via QX2BBB, but the route comes back: "
     "QX1AAA > QX2BBB > QX3CCC > QX1AAA\n"
     "rezed-net: 3 nodes, 3 links; 1 error, 0 warnings, 0 notes\n",
     1},
    // The loop begins at the second node; the first only leads into it.
    {"a route into a loop further on",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\nLINKS qx3ccc qx7zzz\n"),
      relay("QX3CCC", "LINKS 2 qx2bbb\nLINKS qx2bbb qx7zzz\n")},
     {},
     "QX2BBB.PAR:9: warning: QX2BBB reaches QX7ZZZ via QX3CCC, but the route comes back: "
     "QX2BBB > QX3CCC > QX2BBB\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 1 warning, 0 notes\n",
     0},
    // The route that breaks is QX2BBB's own: reported at its line, not again at QX1AAA's.
    {"a route via two stations, the second with no way on",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\nLINKS qx3ccc qx7zzz\n"),
      relay("QX3CCC", "LINKS 2 qx2bbb\n")},
     {},
     "QX2BBB.PAR:9: warning: QX2BBB reaches QX7ZZZ via QX3CCC, but QX3CCC (QX3CCC.PAR) has no "
     "link or route to QX7ZZZ\n"
     "rezed-net: 3 nodes, 2 links; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a route that loops through four nodes",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS 2 qx4ddd\nLINKS qx2bbb qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\nLINKS qx3ccc qx7zzz\n"),
      relay("QX3CCC", "LINKS 1 qx2bbb\nLINKS 2 qx4ddd\nLINKS qx4ddd qx7zzz\n"),
      relay("QX4DDD", "LINKS 1 qx3ccc\nLINKS 2 qx1aaa\nLINKS qx1aaa qx7zzz\n")},
     {},
     "QX1AAA.PAR:9: warning: QX1AAA reaches QX7ZZZ via QX2BBB, but the route comes back: "
     "QX1AAA > QX2BBB > QX3CCC > QX4DDD > QX1AAA\n"
     "rezed-net: 4 nodes, 4 links; 0 errors, 1 warning, 0 notes\n",
     0},
    {"a route via a station outside the files",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS 2 qx9zzz\nLINKS qx9zzz qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\n")},
     {},
     "QX1AAA.PAR:8: note: link to QX9ZZZ on port 2 names no node of the files given\n"
     "QX1AAA.PAR:9: note: QX1AAA reaches QX7ZZZ via QX9ZZZ, which names no node of the files "
     "given\n"
     "rezed-net: 2 nodes, 2 links; 0 errors, 0 warnings, 2 notes\n",
     0},
    {"a route via a station outside the files of a closed network",
     {relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS 2 qx9zzz\nLINKS qx9zzz qx7zzz\n"),
      relay("QX2BBB", "LINKS 1 qx1aaa\n")},
     {"--closed"},
     "QX1AAA.PAR:8: error: link to QX9ZZZ on port 2 names no node of the files given\n"
     "QX1AAA.PAR:9: error: QX1AAA reaches QX7ZZZ via QX9ZZZ, which names no node of the files "
     "given\n"
     "rezed-net: 2 nodes, 2 links; 2 errors, 0 warnings, 0 notes\n",
     1},
    // Two pairs: the larger part first, parts of one size in the order of the files.
    {"a network in two islands",
     {relay("QX1AAA", "LINKS 1 qx2bbb\n"), relay("QX2BBB", "LINKS 1 qx1aaa\n"),
      relay("QX3CCC", "LINKS 1 qx4ddd\nLINKS 2 qx5eee\n"), relay("QX4DDD", "LINKS 1 qx3ccc\n"),
      relay("QX5EEE", "LINKS 2 qx3ccc\n")},
     {},
     "QX1AAA.PAR:1: warning: the network falls into 2 parts that no link joins: 3 nodes "
     "(QX3CCC, QX4DDD, QX5EEE); 2 nodes (QX1AAA, QX2BBB)\n"
     "rezed-net: 5 nodes, 3 links; 0 errors, 1 warning, 0 notes\n",
     0},
};

// Holds no state of its own; it only ties each record of the table to a test that can be run and
// reported separately.
class NetFindings : public testing::TestWithParam<NetCase> {};

// The text is compared whole, so a finding too many, a changed order or a wrong count in the
// summary fails just as a missing finding does.
TEST_P(NetFindings, ReportsExactlyTheseFindings) {
    const NetCase& c = GetParam();
    // Each case gets its own directory, since nearly all of them use the same few file names with
    // different contents.
    ScratchDir dir;
    // Needed by the one case whose file is sub/QX2BBB.PAR. The others leave the directory empty,
    // and it causes no finding.
    dir.make_dir("sub");
    const ProcessResult result = run_net(dir, c.files, c.options);
    EXPECT_EQ(result.stderr_text, c.findings);
    // Findings go to standard error; standard output is kept for the paths that --from asks for.
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(result.exit_status, c.exit_status);
}

// The last argument turns each record into a test name. Without it the tests would be numbered,
// and adding a case in the middle would renumber those after it.
INSTANTIATE_TEST_SUITE_P(Networks, NetFindings, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NetCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and no name twice. "SSIDs 0-7 and 8-15" becomes
                             // "SSIDs_0_7_and_8_15", so two cases that differ only in punctuation
                             // would collide.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     // isalnum is defined only for EOF and the values of unsigned
                                     // char, while a plain char may be negative.
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// A ring and a pair: a part names its first ten calls, then how many more.
TEST(NetReach, APartOfMoreThanTenNodesIsNamedByTenCallsAndACount) {
    // The sizes lie on both sides of the limit: 12 and 11 leave 2 and 1 calls uncounted by name,
    // while 10 fits exactly and must show no "and 0 more".
    const struct {
        int ring;
        const char* part; // how the warning names the ring
    } cases[] = {
        {12, "12 nodes (QR1000, QR1001, QR1002, QR1003, QR1004, QR1005, QR1006, QR1007, QR1008, "
             "QR1009 and 2 more)"},
        {11, "11 nodes (QR1000, QR1001, QR1002, QR1003, QR1004, QR1005, QR1006, QR1007, QR1008, "
             "QR1009 and 1 more)"},
        {10, "10 nodes (QR1000, QR1001, QR1002, QR1003, QR1004, QR1005, QR1006, QR1007, QR1008, "
             "QR1009)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ring);
        std::vector<NetFile> files;
        // Wraps the index round the ring in both directions. In a ring of 12, call(12) is QR1000
        // and call(-1) is QR1011. The size is added before the remainder is taken because % of a
        // negative number is not positive in C++.
        const auto call = [&](int k) {
            return "QR" + std::to_string(1000 + (k + c.ring) % c.ring);
        };
        // Each node lists the next one on port 1 and the previous one on port 2, so every link is
        // listed at both ends and no one-sided warning appears. QR1000, for example, lists QR1001
        // and the last node of the ring.
        for (int k = 0; k < c.ring; ++k) {
            files.push_back(
                relay(call(k), "LINKS 1 " + call(k + 1) + "\nLINKS 2 " + call(k - 1) + "\n"));
        }
        // The pair links only to itself, which makes it the second part. Being the smaller one, it
        // is named after the ring, and the warning stands at its first node, QX1AAA.
        files.push_back(relay("QX1AAA", "LINKS 1 qx2bbb\n"));
        files.push_back(relay("QX2BBB", "LINKS 1 qx1aaa\n"));
        ScratchDir dir;
        const ProcessResult result = run_net(dir, files);
        // A ring has as many links as nodes, and the pair adds two nodes and one link: a ring of
        // 12 gives 14 nodes and 13 links.
        EXPECT_EQ(result.stderr_text,
                  "QX1AAA.PAR:1: warning: the network falls into 2 parts that no link joins: " +
                      std::string(c.part) + "; 2 nodes (QX1AAA, QX2BBB)\n" + "rezed-net: " +
                      std::to_string(c.ring + 2) + " nodes, " + std::to_string(c.ring + 1) +
                      " links; 0 errors, 1 warning, 0 notes\n");
        // A network in separate parts is only a warning, so the status stays 0.
        EXPECT_EQ(result.exit_status, 0);
    }
}

// QX1AAA P1 - P1 QX2BBB P2 - P1 QX3CCC P2 - P2 QX1AAA: a triangle; QX4DDD hangs off QX3CCC on
// its port 3; QX5EEE has no link; QX6FFF and QX6FFF-8 are two nodes of one call.
const std::vector<NetFile> kPlannedNetwork = {
    relay("QX1AAA", "LINKS 1 qx2bbb\nLINKS 2 qx3ccc\n"),
    relay("QX2BBB", "LINKS 1 qx1aaa\nLINKS 2 qx3ccc\n"),
    relay("QX3CCC", "LINKS 1 qx2bbb\nLINKS 2 qx1aaa\nLINKS 3 qx4ddd\nLINKS 3 qx6fff-8\n"),
    relay("QX4DDD", "LINKS 1 qx3ccc\n"),
    relay("QX5EEE", ""),
    {"F0.PAR", "MYCALL qx6fff 0 7\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n"},
    {"F8.PAR", "MYCALL qx6fff 8 15\nSPEED 8\nMODE 1 1200\nPARMS s 8 1\nLINKS 1 qx3ccc\nEND\n"},
};

// Standard output has one line for each node except the start, in the order of the files. The
// triangle offers a way round as well as a direct one: QX2BBB must be shown as 1 hop from QX1AAA,
// not as 2 by way of QX3CCC.
TEST(NetReach, FromANodeEveryOtherIsReachedByAShortestPathOrIsUnreachable) {
    // A step reads as the port at the near end, then the port at the far end. From QX1AAA to
    // QX4DDD: port 2 meets port 2 of QX3CCC, whose port 3 meets port 1 of QX4DDD, hence "P2 - P2
    // QX3CCC P3 - P1 QX4DDD". The second node of the call QX6FFF is told apart by its lowest SSID,
    // 8. The start qx6fff-3 falls in the range 0 to 7, so it is the node without links, and
    // nothing can be reached from it.
    const struct {
        const char* from;
        std::string paths;
    } cases[] = {
        {"QX1AAA", "QX2BBB: 1 hop: QX1AAA P1 - P1 QX2BBB\n"
                   "QX3CCC: 1 hop: QX1AAA P2 - P2 QX3CCC\n"
                   "QX4DDD: 2 hops: QX1AAA P2 - P2 QX3CCC P3 - P1 QX4DDD\n"
                   "QX5EEE: unreachable\n"
                   "QX6FFF: unreachable\n"
                   "QX6FFF-8: 2 hops: QX1AAA P2 - P2 QX3CCC P3 - P1 QX6FFF-8\n"},
        // By file name: the second node of the call.
        {"F8.PAR", "QX1AAA: 2 hops: QX6FFF-8 P1 - P3 QX3CCC P2 - P2 QX1AAA\n"
                   "QX2BBB: 2 hops: QX6FFF-8 P1 - P3 QX3CCC P1 - P2 QX2BBB\n"
                   "QX3CCC: 1 hop: QX6FFF-8 P1 - P3 QX3CCC\n"
                   "QX4DDD: 2 hops: QX6FFF-8 P1 - P3 QX3CCC P3 - P1 QX4DDD\n"
                   "QX5EEE: unreachable\n"
                   "QX6FFF: unreachable\n"},
        // By a call with SSID, in any case.
        {"qx6fff-3",
         "QX1AAA: unreachable\nQX2BBB: unreachable\nQX3CCC: unreachable\nQX4DDD: unreachable\n"
         "QX5EEE: unreachable\nQX6FFF-8: unreachable\n"},
    };
    for (const auto& c : cases) {
        // Adds the start to any failure message of this round, since all rounds share the same
        // checks.
        SCOPED_TRACE(c.from);
        ScratchDir dir;
        const ProcessResult result = run_net(dir, kPlannedNetwork, {"--from", c.from});
        EXPECT_EQ(result.stdout_text, c.paths);
        // Only the end is compared, because the findings do not depend on the start. The 2 notes
        // are for QX5EEE and the lower QX6FFF, which have no link; the 1 warning is for the three
        // parts that result. The 5 links are the triangle's three and the two on port 3 of QX3CCC.
        EXPECT_TRUE(result.stderr_text.ends_with(
            "rezed-net: 7 nodes, 5 links; 0 errors, 1 warning, 2 notes\n"))
            << result.stderr_text;
        // An unreachable node is an answer, not an error.
        EXPECT_EQ(result.exit_status, 0);
    }
}

// Uses the network that the paths are tested with, whose findings alone give status 0, so the
// failure can come only from the --from value.
TEST(NetReach, FromANodeThatNoFileHoldsIsABadCommandLine) {
    // Three different refusals: a proper call that no node answers to, a text that is neither a
    // call nor a file because x is no SSID, and a path that exists but is not among the files
    // checked. Each message repeats the value as it was typed.
    const std::pair<const char*, std::string> cases[] = {
        {"QX9ZZZ", "rezed-net: --from QX9ZZZ: no node of the files given answers to QX9ZZZ\n"
                   "Try 'rezed-net --help'.\n"},
        {"qx6fff-x", "rezed-net: --from qx6fff-x: qx6fff-x is neither a file given nor a call\n"
                     "Try 'rezed-net --help'.\n"},
        {"/dev/null", "rezed-net: --from /dev/null: /dev/null is none of the nodes checked\n"
                      "Try 'rezed-net --help'.\n"},
    };
    for (const auto& [from, message] : cases) {
        SCOPED_TRACE(from);
        ScratchDir dir;
        const ProcessResult result = run_net(dir, kPlannedNetwork, {"--from", from});
        // The message has to be the last thing written; whatever comes before it is left open.
        EXPECT_TRUE(result.stderr_text.ends_with(message)) << result.stderr_text;
        // No path may be printed when the start is unknown.
        EXPECT_EQ(result.stdout_text, "");
        // 2 marks a bad command line, apart from the 1 that errors in the network give.
        EXPECT_EQ(result.exit_status, 2);
    }
}

using test::read_source_file;

// The example network's files, as the shell lists examples/network/*.PAR in the C locale.
std::vector<std::string> example_network() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(REZED_SOURCE_DIR) + "/examples/network")) {
        // The comparison is case-sensitive and takes the extension with its dot. Other files in
        // the directory are passed over.
        if (entry.path().extension() == ".PAR") {
            // The name is given relative to the source root, though the directory is listed by its
            // full path: findings quote file names as they were passed, and the golden file must
            // match wherever the sources lie.
            files.push_back("examples/network/" + entry.path().filename().string());
        }
    }
    // directory_iterator promises no order, and the findings follow the order of the arguments.
    // Comparing std::string goes by byte values, which is the order of the C locale.
    std::sort(files.begin(), files.end());
    return files;
}

// The files are collected from the directory, so one added there joins the run by itself and can
// change what the golden file has to hold.
TEST(NetExample, ShowsEveryKindOfFindingAsTheGoldenFileHoldsThem) {
    std::vector<std::string> argv = example_network();
    // Counted before the program's name is put in front, so the bounds are for network files
    // alone.
    EXPECT_GE(argv.size(), 5u);
    EXPECT_LE(argv.size(), 8u);
    argv.insert(argv.begin(), REZED_NET_EXE);
    // Run from the source root, because the collected names are relative to it.
    const ProcessResult result = run_process(argv, {.working_dir = REZED_SOURCE_DIR});
    EXPECT_EQ(result.stderr_text, read_source_file("tests/golden/network.err"));
    // The example has at least one finding that is an error, so a status of 1 is the expected
    // outcome here.
    EXPECT_EQ(result.exit_status, 1);
}

} // namespace
} // namespace rezed
