// What an editor shows of a parameter file through rezed-lsp: the compiler's diagnostics at
// the editor's lines and columns, the network's findings kept up to date as any of its files
// changes, hover, completion, the outline and go to definition.

#include "lsp/file_source.h"
#include "tests/support/lsp_session.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rezed {
namespace {

using nlohmann::json;

// Two nodes of a network on disk: QX1ABC links to QX2BCD, which lists no link back.
constexpr const char* kHub = "MYCALL qx1abc 0 7\n"   // line 0
                             "SPEED 8\n"             // 1
                             "MODE 1 1200 d\n"       // 2
                             "PARMS s 1 1\n"         // 3
                             "LINKS 1 qx2bcd #\n"    // 4
                             "LINKS qx2bcd qx3cde\n" // 5
                             "END\n";
constexpr const char* kLeaf = "* QX2BCD\n"
                              "MYCALL qx2bcd 0 3\n"
                              "SPEED 8\n"
                              "MODE 1 1200\n"
                              "PARMS s 1 1\n"
                              "END\n";
// The same node with a link back to QX1ABC on port 1, the port its MODE line sets up. Swapping it
// for kLeaf makes the one-sided finding at the hub come and go.
constexpr const char* kLeafLinked = "* QX2BCD\n"
                                    "MYCALL qx2bcd 0 3\n"
                                    "SPEED 8\n"
                                    "MODE 1 1200\n"
                                    "PARMS s 1 1\n"
                                    "LINKS 1 qx1abc\n"
                                    "END\n";

// The hub again, with a word of each kind that names a node or a row, and words beside them
// that name none.
constexpr const char* kReferring = "MYCALL qx1abc 0 7\n"       // line 0
                                   "SPEED 8\n"                 // 1
                                   "MODE 2 1200dr\n"           // 2: letters behind the rate
                                   "PARMS s 2 1\n"             // 3
                                   "LINKS 2 qx2bcd # qx2bcd\n" // 4: a word behind the parameter
                                   "LINKS qx2bcd qx3cde\n"     // 5
                                   "LINKS qx9zzz qx9zzz\n"     // 6: a way no row above holds
                                   "LINKS 2 qx5bbs\n"          // 7: two nodes answer to it
                                   "MAIL qx2bcd-1 x\n"         // 8
                                   "* qx2bcd\n"                // 9
                                   "LINKS 1 2qx1\n"            // 10
                                   "LINKS 2qx1 qx3cde\n"       // 11: a way that reads as a port
                                   "END\n";
// Neither node is on SSID 0, so a call without SSID names both.
constexpr const char* kMailbox = "MYCALL qx5bbs 4 7\nSPEED 8\nMODE 1 1200\nPARMS s 1 4\nEND\n";
// Same call as the node above but SSIDs 8 to 9 instead of 4 to 7. Hover and definition are
// expected to settle on the one in QX5BBS.PAR.
constexpr const char* kMailboxToo = "MYCALL qx5bbs 8 9\nSPEED 8\nMODE 1 1200\nPARMS s 1 8\nEND\n";

// The diagnostics of the checks between nodes only.
json network_findings(const json& diagnostics) {
    // Starts as an empty array and not as null, so that callers can ask for its size even when
    // nothing is found.
    json found = json::array();
    for (const json& diagnostic : diagnostics) {
        // The server marks its findings by source: "rezed" for the compiler's own, "rezed-net" for
        // those that need more than one node.
        if (diagnostic["source"] == "rezed-net") {
            found.push_back(diagnostic);
        }
    }
    return found;
}

// Gives each test a fresh directory with two nodes and a session already started on it. Tests that
// need a file checked on its own open a URI under /elsewhere, outside that directory.
class LspFeatures : public testing::Test {
  protected:
    // The files are written before the session starts on the directory, so the server finds both
    // nodes at once. The .BIN file must not count as a node: the completion test expects QX2BCD
    // once.
    void SetUp() override {
        ASSERT_TRUE(dir_.write_file("QX1ABC.PAR", kHub));
        ASSERT_TRUE(dir_.write_file("QX2BCD.PAR", kLeaf));
        ASSERT_TRUE(dir_.write_file("QX2BCD.BIN", "an image beside its parameter file"));
        session_.start(dir_.path());
    }
    // The path is joined on without any percent encoding, so file names passed here have to be
    // plain ones.
    std::string uri(const std::string& name) const { return "file://" + dir_.file(name); }
    // Line and character count from 0, and a character is a UTF-16 unit, as the protocol lays down
    // by default.
    json at(const std::string& name, int line, int character) const {
        return {{"textDocument", {{"uri", uri(name)}}},
                {"position", {{"line", line}, {"character", character}}}};
    }
    // The id is raised before use, so these requests start at 101 and stay clear of the ids 1 and
    // 2 that some tests pass to the session themselves.
    json result(const std::string& method, const json& params) {
        return session_.request(++id_, method, params)["result"];
    }
    std::string hover(const std::string& name, int line, int character) {
        // The server answers null where it has nothing to show. That becomes an empty string here,
        // so tests can compare both outcomes the same way.
        const json answer = result("textDocument/hover", at(name, line, character));
        return answer.is_null() ? "" : answer["contents"]["value"].get<std::string>();
    }
    std::vector<std::string> labels(const std::string& name, int line, int character) {
        std::vector<std::string> found;
        // Keeps the order of the server's answer; the completion test compares the order as well
        // as the words.
        for (const json& item : result("textDocument/completion", at(name, line, character))) {
            found.push_back(item["label"]);
        }
        return found;
    }
    // The referring hub beside two nodes that share a call.
    void open_referring() {
        // A failed ASSERT in a helper leaves the helper only and the calling test goes on, so look
        // for the first failure in the output when these files cannot be written.
        ASSERT_TRUE(dir_.write_file("QX5BBS.PAR", kMailbox));
        ASSERT_TRUE(dir_.write_file("QX5BBT.PAR", kMailboxToo));
        // The text sent with the open replaces kHub for this document, while the file on disk
        // keeps the old text.
        session_.open(uri("QX1ABC.PAR"), kReferring);
    }
    // Sends the whole new text as one change without a range. The caller passes a version higher
    // than the one before.
    void change(const std::string& name, const std::string& text, int version) {
        session_.notify("textDocument/didChange",
                        {{"textDocument", {{"uri", uri(name)}, {"version", version}}},
                         {"contentChanges", {{{"text", text}}}}});
    }

    // The order of these members matters: session_ takes the address of files_, so files_ has to
    // be built first, and it is destroyed after the session.
    ScratchDir dir_;
    lsp::DiskFiles files_;
    LspSession session_{&files_};
    int id_ = 100;
};

// Covers the way from the compiler's byte columns and split lines to the editor's positions, and
// then the severities. The strings read line:begin-end, counted from 0 with the end left out.
TEST_F(LspFeatures, ShowsTheCompilersDiagnosticsAtTheEditorsLinesAndUtf16Columns) {
    // A file outside the workspace folder is checked on its own.
    const std::string text = "SPEED 9\n"
                             // An a-umlaut is 2 bytes and 1 unit, the satellite 4 bytes and 2.
                             "MAIL \xC3\xA4\xF0\x9F\x93\xA1x-1\n"
                             "MODE 1 1200\n"
                             "LINKS 1 qx2abc x\n"
                             "MODE 2 " + std::string(290, '1') + "xyz abc\n" // 304 bytes
                             "LINKS 1\n";
    const json diagnostics = session_.open("file:///elsewhere/QX1ABC.PAR", text);
    EXPECT_EQ(diagnostic_lines(diagnostics),
              (std::vector<std::string>{
                  "0:6-7 parameter out of range",
                  "1:5-11 '\\xC3\\xA4\\xF0\\x9F\\x93\\xA1x-1' holds no call: six blanks are stored",
                  "3:15-16 unknown link parameter",
                  // The compiler reads 297 bytes of the long line, then the rest as a line of
                  // its own: the editor sees both on the same line.
                  "4:7-297 parameter out of range",
                  "4:297-298 the line goes on beyond 297 bytes: from here it is compiled as a "
                  "line of its own",
                  "4:297-300 invalid command",
                  "5:7-7 syntax error",
                  // The checks after the last line, on the empty line behind it.
                  "6:0-0 unexpected end of file",
                  "6:0-0 master speed undefined",
                  "6:0-0 No userport defined",
                  "6:0-0 no MYCALL line: the node's call is QX1ABC, from the file name",
              }));
    // No network finding may appear here, because the file belongs to no workspace folder.
    for (const json& diagnostic : diagnostics) {
        EXPECT_EQ(diagnostic["source"], "rezed");
    }
    // Errors are errors; the language's warnings and the strict rules' are warnings, the strict
    // ones with their rule as the code and their note as related information.
    EXPECT_EQ(diagnostics[0]["severity"], 1);
    EXPECT_FALSE(diagnostics[0].contains("code"));
    EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["message"],
              "the master clock is 4, 8, 12 or 16 MHz");
    // The note has no place of its own in the file, so it points back at the range of the
    // diagnostic it explains.
    EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["location"]["range"], diagnostics[0]["range"]);
    EXPECT_EQ(diagnostics[1]["severity"], 2);
    EXPECT_EQ(diagnostics[1]["code"], "no-call");
    EXPECT_EQ(diagnostics[9]["severity"], 2) << "No userport defined";
    EXPECT_FALSE(diagnostics[9].contains("code"));
    // Hints, where the editor asks for them, for the strict rules only.
    session_.notify("workspace/didChangeConfiguration",
                    {{"settings", {{"rezed", {{"strictWarnings", "hint"}}}}}});
    // The changed setting alone makes the server send the diagnostics again, without an edit of
    // the document.
    const json hinted = session_.published("file:///elsewhere/QX1ABC.PAR");
    ASSERT_EQ(hinted.size(), diagnostics.size());
    EXPECT_EQ(hinted[1]["severity"], 4);
    // The missing userport is a warning of the language itself, so the setting for strict rules
    // leaves it at 2 while its neighbour at index 10 drops to 4.
    EXPECT_EQ(hinted[9]["severity"], 2);
    EXPECT_EQ(hinted[10]["severity"], 4);
}

TEST_F(LspFeatures, PutsTheChecksAfterTheLastLineOnItWhenTheFileEndsWithoutALineFeed) {
    // Without a final line feed the editor has no line behind the last one.
    const json diagnostics = session_.open("file:///elsewhere/QX1ABC.PAR", "SPEED 8\nMODE 1 1200");
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(diagnostics.empty());
    for (const json& diagnostic : diagnostics) {
        EXPECT_EQ(diagnostic["range"]["start"]["line"], 1) << diagnostic["message"];
        EXPECT_EQ(diagnostic["range"]["end"]["line"], 1) << diagnostic["message"];
    }
}

TEST_F(LspFeatures, TakesTheDefaultCallFromTheDocumentsFileName) {
    // No MYCALL: the node is QX3NOD, from the name, so its own call needs an SSID.
    const json diagnostics =
        session_.open("file:///elsewhere/qx3nod.par", "SPEED 8\nMODE 1 1200\nPARMS s 1 1\n"
                                                      "LINKS 1 qx3nod\nEND\n");
    EXPECT_EQ(diagnostic_lines(diagnostics),
              (std::vector<std::string>{
                  "3:8-14 can't link without SSID",
                  "4:0-0 no MYCALL line: the node's call is QX3NOD, from the file name"}));
}

// The versions of one document build on each other: a valid text, a broken one, a repair by a
// partial edit, and the same repaired text sent whole. The steps cannot be put in another order.
TEST_F(LspFeatures, ChecksEveryChangeWholeOrInPieces) {
    const std::string name = "file:///elsewhere/X.PAR";
    session_.open(name, "MYCALL x 0 0\nSPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n");
    // A file without findings still gets an empty list published, which is what the editor needs
    // to clear old marks.
    EXPECT_TRUE(session_.published(name).empty()) << session_.published(name);
    session_.notify("textDocument/didChange",
                    {{"textDocument", {{"uri", name}, {"version", 2}}},
                     {"contentChanges", {{{"text", "MYCALL x 0 0\nSPEED 7\nEND\n"}}}}});
    EXPECT_EQ(diagnostic_lines(session_.published(name)),
              (std::vector<std::string>{"1:6-7 parameter out of range",
                                        "2:0-0 master speed undefined", "2:0-0 No userport defined",
                                        "2:0-0 No channels defined"}));
    // The published diagnostics carry the version they were made from, so that an editor can tell
    // which text they belong to.
    EXPECT_EQ(session_.last_notifications().back()["params"]["version"], 2);
    // A client that sends ranges although the server asked for whole texts: "7" becomes "16".
    const json range = {{"start", {{"line", 1}, {"character", 6}}},
                        {"end", {{"line", 1}, {"character", 7}}}};
    json piece = json::object();
    piece["range"] = range;
    // Only the "7" of "SPEED 7" is replaced, and the line feed and END behind it stay. The result
    // is exactly the text that version 4 below sends as a whole.
    piece["text"] = "16\nMODE 1 1200\nPARMS s 0 1";
    session_.notify("textDocument/didChange",
                    {{"textDocument", {{"uri", name}, {"version", 3}}},
                     {"contentChanges", json::array({piece})}});
    EXPECT_TRUE(session_.published(name).empty()) << session_.published(name);
    session_.notify("textDocument/didChange",
                    {{"textDocument", {{"uri", name}, {"version", 4}}},
                     {"contentChanges", {{{"text", "MYCALL x 0 0\nSPEED 16\nMODE 1 1200\nPARMS s 0 1\nEND\n"}}}}});
    // Version 4 has the same text as version 3, so its diagnostics are the same empty list and the
    // server stays silent. Comparing with published() could not show that.
    EXPECT_TRUE(session_.last_notifications().empty()) << "the same diagnostics are not sent again";
    session_.notify("textDocument/didClose", {{"textDocument", {{"uri", name}}}});
    // Closing must send an empty list, not merely nothing. The is_array test tells the two apart,
    // since an absent message would also look empty.
    EXPECT_TRUE(session_.published(name).is_array() && session_.published(name).empty());
}

TEST_F(LspFeatures, ShowsTheNetworksFindingsAndUpdatesThemWhenAnotherFileChanges) {
    // Without the route via QX2BCD, which QX2BCD cannot carry on, and with a comment of 400
    // bytes on top, which the compiler counts as two lines and the editor as one.
    std::string hub = "*" + std::string(399, '-') + "\n" + kHub;
    // With this line gone, the missing link back is the only network finding left, so the lists
    // below can be compared exactly.
    hub.erase(hub.find("LINKS qx2bcd qx3cde\n"), std::string_view("LINKS qx2bcd qx3cde\n").size());
    const json first = network_findings(session_.open(uri("QX1ABC.PAR"), hub));
    EXPECT_EQ(diagnostic_lines(first),
              (std::vector<std::string>{
                  "5:0-16 link to QX2BCD on port 1 is one-sided: QX2BCD (" + dir_.file("QX2BCD.PAR") +
                  ") lists no link to QX1ABC"}));
    EXPECT_EQ(first[0]["severity"], 2);
    // The far node's document links back: the finding goes from the first document.
    session_.open(uri("QX2BCD.PAR"), kLeafLinked);
    // Nothing was sent about the hub itself. Opening the other node is enough for the server to
    // check the network again and publish for every document whose findings changed.
    const json hub_now = session_.published(uri("QX1ABC.PAR"));
    ASSERT_TRUE(hub_now.is_array()) << "the first document's diagnostics are sent again";
    EXPECT_TRUE(network_findings(hub_now).empty());
    EXPECT_TRUE(session_.published(uri("QX2BCD.PAR")).is_array());
    // Without any finding at all: the far node compiles clean and its link now has a partner.
    EXPECT_TRUE(session_.published(uri("QX2BCD.PAR")).empty());
    // Its channel now runs another rate: rezed-net reports it at the first end.
    std::string faster = kLeafLinked;
    // The first "1200" in the text is the rate of its MODE line, so this changes the speed of port
    // 1 and nothing else.
    faster.replace(faster.find("1200"), 4, "9600");
    change("QX2BCD.PAR", faster, 2);
    const std::vector<std::string> shown =
        diagnostic_lines(network_findings(session_.published(uri("QX1ABC.PAR"))));
    ASSERT_EQ(shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    // 3:0-13 is the hub's line "MODE 1 1200 d", moved down one by the comment.
    EXPECT_EQ(shown[0].rfind("3:0-13 port 1 runs 1200 baud, but the far end of the link to QX2BCD "
                           "runs 9600 baud on port 1",
                           0),
              0u)
        << shown[0];
    // Closed, the far node is its file on disk again, which lists no link back.
    session_.notify("textDocument/didClose", {{"textDocument", {{"uri", uri("QX2BCD.PAR")}}}});
    // The open text with its link back no longer counts once the document is closed. The file on
    // disk was never rewritten, so the one-sided finding returns.
    const json closed = network_findings(session_.published(uri("QX1ABC.PAR")));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NE(closed[0]["message"].get<std::string>().find("one-sided"), std::string::npos);
}

TEST_F(LspFeatures, ReadsAFileThatChangedOnDiskWhenADocumentIsSaved) {
    session_.open(uri("QX1ABC.PAR"), kHub);
    ASSERT_EQ(network_findings(session_.published(uri("QX1ABC.PAR"))).size(), 2u);
    // Another editor wrote the far node's link back; the save of this document shows it.
    ASSERT_TRUE(dir_.write_file("QX2BCD.PAR", kLeafLinked));
    // Writing to the disk sends the server no message in this test; the save notification is what
    // makes it read the other files again. The saved document itself has not changed.
    session_.notify("textDocument/didSave", {{"textDocument", {{"uri", uri("QX1ABC.PAR")}}}});
    const json saved = network_findings(session_.published(uri("QX1ABC.PAR")));
    ASSERT_EQ(saved.size(), 1u) << saved;
    EXPECT_EQ(saved[0]["range"]["start"]["line"], 5) << "only the route via QX2BCD is left";
}

// Does without the fixture, whose SetUp starts the session with a folder. Here the folder has to
// come and go while a document is open.
TEST(LspWorkspaceFolders, MakeADirectoryANetworkOnceTheEditorAddsItsFolder) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("QX2BCD.PAR", kLeaf));
    lsp::DiskFiles files;
    LspSession session(&files);
    // Started without a directory, the server has no network, and the neighbour file on disk goes
    // unnoticed until the folder is added.
    session.start();
    const std::string hub = "file://" + dir.file("QX1ABC.PAR");
    // The hub exists only as an open document in this test; it is never written to the directory.
    EXPECT_TRUE(network_findings(session.open(hub, kHub)).empty()) << "checked on its own";
    const json folder = {{"uri", "file://" + dir.path()}, {"name", "net"}};
    session.notify("workspace/didChangeWorkspaceFolders",
                   {{"event", {{"added", json::array({folder})}, {"removed", json::array()}}}});
    // Adding the folder makes the server check the open document again as part of a network, and
    // the unlinked neighbour comes to light.
    const json added = network_findings(session.published(hub));
    ASSERT_FALSE(added.empty());
    EXPECT_NE(added[0]["message"].get<std::string>().find("one-sided"), std::string::npos) << added;
    session.notify("workspace/didChangeWorkspaceFolders",
                   {{"event", {{"added", json::array()}, {"removed", json::array({folder})}}}});
    // With the folder removed the document is on its own again, and its network findings have to
    // be taken back.
    EXPECT_TRUE(network_findings(session.published(hub)).empty());
    // A notification gets no reply, even when it names a request that is not running, as with id 4
    // here.
    EXPECT_TRUE(session.send({{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"},
                              {"params", {{"id", 4}}}})
                    .empty());
}

TEST_F(LspFeatures, TakesANewDocumentOfTheDirectoryAsANode) {
    // Not on disk yet, and without MYCALL: the node takes its call from the name.
    const json diagnostics =
        session_.open(uri("QX9NEW.PAR"), "SPEED 8\nMODE 1 1200\nPARMS s 1 1\nEND\n");
    // The compiler's findings come first and the network's follow. The network's note concerns the
    // node as a whole, so it stands at the very start of the file. Its SSID range 0-15 is the
    // default of a node without MYCALL.
    EXPECT_EQ(diagnostic_lines(diagnostics),
              (std::vector<std::string>{
                  "3:0-0 no MYCALL line: the node's call is QX9NEW, from the file name",
                  "0:0-0 QX9NEW 0-15 has no link to or from any node"}));
    EXPECT_EQ(diagnostics[1]["severity"], 3) << "a note of the network";
    EXPECT_EQ(diagnostics[1]["source"], "rezed-net");
}

// Covers both parts of a command's hover: the general help, and a "Here:" sentence that says what
// this very line stores, taken from the compiled result.
TEST_F(LspFeatures, HoversOverCommandsLettersParametersAndCalls) {
    session_.open(uri("QX1ABC.PAR"), kHub);
    const std::string mode = hover("QX1ABC.PAR", 2, 1);
    // Only the start is compared here, because the help text that follows may change without harm.
    EXPECT_EQ(mode.rfind("MODE channel rate [letters]\n", 0), 0u) << mode;
    EXPECT_NE(mode.find("\nShortest form: MO."), std::string::npos) << mode;
    EXPECT_NE(mode.find("\nHere: MODE 1 1200 d: channel 1, 1200 baud, letter d (bit 12)"),
              std::string::npos)
        << mode;
    // The clock is stored in units of 4 MHz, so 8 MHz becomes 2.
    EXPECT_NE(hover("QX1ABC.PAR", 1, 0).find("Here: SPEED 8: master clock 8 MHz (stored as 2)"),
              std::string::npos);
    EXPECT_NE(hover("QX1ABC.PAR", 0, 3).find("Here: MYCALL qx1abc 0 7: node call QX1ABC, SSIDs 0 to 7"),
              std::string::npos);
    EXPECT_NE(hover("QX1ABC.PAR", 4, 0).find(
                  "Here: LINKS 1 qx2bcd #: row 0: QX2BCD on port 1, parameter # (code 0x81)"),
              std::string::npos);
    EXPECT_NE(hover("QX1ABC.PAR", 5, 2).find("row 1: QX3CDE via QX2BCD (row 0), no parameter"),
              std::string::npos);
    EXPECT_NE(hover("QX1ABC.PAR", 3, 0).find("Here: PARMS s 1 1: channel 1: user SSID 1"),
              std::string::npos);
    // Character 12 is the "d" behind "MODE 1 1200 ". The hover for a letter replaces the help of
    // the command, which is shown elsewhere on the line.
    EXPECT_EQ(hover("QX1ABC.PAR", 2, 12),
              "Mode letter d: sets bit 12 (0x1000) of the channel's mode word.\n"
              "Its meaning belongs to the node's programs.");
    EXPECT_NE(hover("QX1ABC.PAR", 4, 15).find("Link parameter '#': code 0x81"), std::string::npos);
    EXPECT_EQ(hover("QX1ABC.PAR", 4, 10),
              "QX2BCD: " + dir_.file("QX2BCD.PAR") + " line 2, SSIDs 0 to 3");
    // A call that no node owns is shown as it is written, in lower case, since there is no node
    // whose stored call could be used.
    EXPECT_EQ(hover("QX1ABC.PAR", 5, 14), "qx3cde: no node of this directory's network");
    EXPECT_EQ(hover("QX1ABC.PAR", 7, 0), "") << "the empty end of the file";

    // The helper at() builds URIs inside the test directory only, so requests for this file are
    // written out in full.
    session_.open("file:///elsewhere/S.PAR", "SOLO\nMODE 1 1200 sd\nMODE 0 1200\nEND\n");
    const json solo = session_.request(
        1, "textDocument/hover",
        {{"textDocument", {{"uri", "file:///elsewhere/S.PAR"}}},
         {"position", {{"line", 1}, {"character", 12}}}});
    EXPECT_NE(solo["result"]["contents"]["value"].get<std::string>().find(
                  "Sync mode: only with SOLO; the normal master refuses it with \"Sync mode only "
                  "with solomaster\"."),
              std::string::npos);
    const json refused = session_.request(
        2, "textDocument/hover",
        {{"textDocument", {{"uri", "file:///elsewhere/S.PAR"}}},
         {"position", {{"line", 2}, {"character", 0}}}});
    // With SOLO there is no channel 0, so the MODE line is refused and the hover must not claim
    // any stored value.
    EXPECT_NE(refused["result"]["contents"]["value"].get<std::string>().find(
                  "Here: MODE 0 1200: nothing stored: the line has an error"),
              std::string::npos);
}

// Each case is one cursor position in kReferring. The same call often stands twice on a line, once
// where it names something and once where it is a leftover word, so a hover that went by the text
// alone would fail.
TEST_F(LspFeatures, HoversOverTheWordsThatNameANodeAndOverNoWordBesideThem) {
    open_referring();
    const std::string leaf = "QX2BCD: " + dir_.file("QX2BCD.PAR") + " line 2, SSIDs 0 to 3";
    const struct {
        int line;
        int character;
        std::string shown; // "" for no hover
        const char* what;
    } cases[] = {
        {2, 11,
         "Mode letter d: sets bit 12 (0x1000) of the channel's mode word.\n"
         "Its meaning belongs to the node's programs.",
         "a letter in the rate's word"},
        {4, 14, leaf, "just behind the neighbour's call"},
        {4, 19, "", "a word behind the link parameter"},
        {5, 8, leaf, "the via station, at a digit of its call"},
        {7, 10, "QX5BBS: " + dir_.file("QX5BBS.PAR") + " line 1, SSIDs 4 to 7",
         "the first of two nodes that answer to the call"},
        {8, 6, leaf, "the mailbox"},
        {8, 14, "", "a word behind the mailbox"},
        {9, 3, "", "a comment"},
        {4, 6, "", "a way that is a port"},
        {6, 8, "", "a way that names no row"},
        {11, 7, "2qx1: no node of this directory's network",
         "a via station whose call begins with a digit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hover("QX1ABC.PAR", c.line, c.character), c.shown) << c.what;
    }
}

TEST_F(LspFeatures, CompletesCommandsLettersParametersAndTheNetworksCalls) {
    const std::string text = std::string(kHub) + "\nMODE 2 9600 \nLINKS 1 qx2bcd \nLINKS 2 \n";
    session_.open(uri("QX1ABC.PAR"), text);
    // The words come in the order of the command table. NOCOM is left out, as only the longer
    // NOCOMPRESS is offered.
    EXPECT_EQ(labels("QX1ABC.PAR", 7, 0),
              (std::vector<std::string>{"SYSOP", "LINKS", "PARMS", "MAIL", "MODE", "MYCALL", "IO",
                                        "END", "SOLO", "SPEED", "NOCOMPRESS", "TERMINAL", "AX25"}));
    EXPECT_EQ(labels("QX1ABC.PAR", 8, 12),
              (std::vector<std::string>{"m", "u", "d", "t", "r", "z"}))
        << "no solomaster letter without SOLO";
    EXPECT_EQ(labels("QX1ABC.PAR", 9, 15),
              (std::vector<std::string>{"$", "#", "@", "-", "!", ">", ")"}));
    // QX2BCD is the only one: the node itself is left out, and QX3CDE is linked to but has no file
    // in the directory.
    EXPECT_EQ(labels("QX1ABC.PAR", 10, 8), (std::vector<std::string>{"QX2BCD"}))
        << "the other nodes of the directory, once each";
    EXPECT_TRUE(labels("QX1ABC.PAR", 8, 7).empty()) << "the rate is no letter";
    session_.open("file:///elsewhere/S.PAR", "SOLO\nMODE 1 1200 \n");
    const json solo = session_.request(
        1, "textDocument/completion",
        {{"textDocument", {{"uri", "file:///elsewhere/S.PAR"}}},
         {"position", {{"line", 1}, {"character", 12}}}});
    // SOLO adds y, s and c to the six letters offered above, which makes nine.
    EXPECT_EQ(solo["result"].size(), 9u) << "every letter with SOLO";
}

// The outline sorts lines by what they affect and not by where they stand, so groups may overlap
// and a channel can collect lines from several places.
TEST_F(LspFeatures, OutlinesTheStationTheChannelsAndTheLinks) {
    // PARMS s without a channel sets channel 0.
    session_.open(uri("QX1ABC.PAR"), std::string(kHub) + "TERMINAL 1\nPARMS s 2\n");
    const json symbols =
        result("textDocument/documentSymbol", {{"textDocument", {{"uri", uri("QX1ABC.PAR")}}}});
    // Flattens the tree into one string per symbol, indented by depth, so that a mismatch shows
    // the whole outline at once.
    std::vector<std::string> outline;
    for (const json& group : symbols) {
        outline.push_back(group["name"].get<std::string>() + " " +
                          std::to_string(group["range"]["start"]["line"].get<int>()) + "-" +
                          std::to_string(group["range"]["end"]["line"].get<int>()));
        for (const json& child : group["children"]) {
            outline.push_back("  " + child["name"].get<std::string>());
            // Station lines and links may come without a "children" field, and the default of an
            // empty array lets the loop pass over them.
            for (const json& line : child.value("children", json::array())) {
                outline.push_back("    " + line["name"].get<std::string>());
            }
        }
    }
    EXPECT_EQ(outline, (std::vector<std::string>{"Station 0-6", "  MYCALL qx1abc 0 7", "  SPEED 8",
                                                 "  END", "Channels 2-8", "  Channel 0",
                                                 "    PARMS s 2", "  Channel 1",
                                                 "    MODE 1 1200 d", "    PARMS s 1 1",
                                                 "    TERMINAL 1", "Links 4-5",
                                                 "  LINKS 1 qx2bcd #", "  LINKS qx2bcd qx3cde"}));
}

TEST_F(LspFeatures, GoesFromACallToItsNodesMycallAndFromAViaStationToItsRow) {
    session_.open(uri("QX1ABC.PAR"), kHub);
    // Character 9 lies inside the neighbour's call, so the answer leads to the other file. That
    // file is not open and is read from the disk.
    const json node = result("textDocument/definition", at("QX1ABC.PAR", 4, 9));
    EXPECT_EQ(node["uri"], uri("QX2BCD.PAR"));
    EXPECT_EQ(node["range"]["start"]["line"], 1) << "the MYCALL line of QX2BCD.PAR";
    // The range covers the whole line "MYCALL qx2bcd 0 3", which is 17 characters long.
    EXPECT_EQ(node["range"]["end"]["character"], 17);
    const json via = result("textDocument/definition", at("QX1ABC.PAR", 5, 7));
    EXPECT_EQ(via["uri"], uri("QX1ABC.PAR"));
    EXPECT_EQ(via["range"]["start"], json({{"line", 4}, {"character", 8}}));
    EXPECT_EQ(via["range"]["end"], json({{"line", 4}, {"character", 14}}));
    EXPECT_TRUE(result("textDocument/definition", at("QX1ABC.PAR", 5, 15)).is_null())
        << "QX3CDE is no node of the directory";
    EXPECT_TRUE(result("textDocument/definition", at("QX1ABC.PAR", 1, 0)).is_null());
}

TEST_F(LspFeatures, GoesToADefinitionOnlyFromAWordThatRefersToANodeOrARow) {
    open_referring();
    const struct {
        int line;
        int character;
        const char* file; // nullptr: no definition
        int at_line;
        const char* what;
    } cases[] = {
        {0, 8, nullptr, 0, "the node's own call"},
        {4, 19, nullptr, 0, "a word behind the link parameter"},
        {6, 7, nullptr, 0, "a way that only its own line enters"},
        {7, 10, "QX5BBS.PAR", 0, "the first of two nodes that answer to the call"},
        {8, 6, "QX2BCD.PAR", 1, "the mailbox"},
        {9, 3, nullptr, 0, "a comment"},
    };
    for (const auto& c : cases) {
        const json place = result("textDocument/definition", at("QX1ABC.PAR", c.line, c.character));
        // A case without a file expects null, and the checks below would have nothing to look at.
        if (c.file == nullptr) {
            EXPECT_TRUE(place.is_null()) << c.what << ": " << place;
            continue;
        }
        // Stops here when the answer is null, as reading a field of it would throw and hide which
        // case failed.
        ASSERT_TRUE(place.is_object()) << c.what << ": " << place;
        EXPECT_EQ(place["uri"], uri(c.file)) << c.what;
        EXPECT_EQ(place["range"]["start"]["line"], c.at_line) << c.what;
    }
}

// Going to the definition of a way has to follow the compiler's own lookup: the same matching of
// SSIDs, the same refused lines and the same end of input. A search for the nearest line with that
// call would fail several of these cases.
TEST_F(LspFeatures, GoesFromAViaStationToTheLineThatLastWroteTheRowTheLinkIsRoutedVia) {
    // Only the last line of each text is asked about, so the cases give a character but no line
    // for the cursor. begin and end enclose the call in the line found, with an SSID if one is
    // written: qx1abc-1 spans 8 to 16.
    const struct {
        const char* text; // the last line routes via a station, or means to
        int character;    // of the way in the last line
        int at_line;      // -1: no definition
        int begin;        // of the neighbour's call there
        int end;
        const char* what;
    } cases[] = {
        {"LINKS qx9zzz qx2bcd\nLINKS 1 qx2bcd\nLINKS qx2bcd qx3cde\n", 8, 1, 8, 14,
         "a line above that can't link enters no row"},
        {"LINKS 1 qx1abc\nLINKS 2 qx1abc-1\nLINKS qx1abc-1 qx3cde\n", 7, 1, 8, 16,
         "a line above that links the node's own call without SSID enters no row"},
        {"LINKS 1 qx2bcd x\nLINKS qx2bcd qx3cde\n", 7, 0, 8, 14,
         "a row is written despite an unknown link parameter"},
        {"LINKS 1 qx2bcd\nLINKS 1 qx4def\nLINKS 1 qx2bcd #\nLINKS qx2bcd qx3cde\n", 7, 2, 8,
         14, "a row written again by a later line"},
        {"LINKS 1 qx2bcd-3\nLINKS 2 qx2bcd\nLINKS qx2bcd qx3cde\n", 7, 1, 8, 14,
         "a way without SSID passes a row with one"},
        {"LINKS 1 2\nLINKS 2 qx3cde\n", 6, 0, 8, 9,
         "a station of the table that reads as a port too"},
        {"LINKS 1 qx2bcd\nLINKS 1 qx3cde\n", 6, -1, 0, 0, "a port"},
        {"LINKS 1 qx2bcd\nEND\nLINKS qx2bcd qx3cde\n", 7, -1, 0, 0,
         "a line behind END is not read"},
    };
    int document = 0;
    for (const auto& c : cases) {
        const std::string text = c.text;
        // Every case gets a directory number of its own, so no document is opened twice. The file
        // name stays QX1ABC.PAR because it supplies the node's own call, on which the refused link
        // in the second case depends.
        const std::string name = "file:///elsewhere/" + std::to_string(++document) + "/QX1ABC.PAR";
        session_.open(name, text);
        const int last = static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;
        const json place = result("textDocument/definition",
                                  {{"textDocument", {{"uri", name}}},
                                   {"position", {{"line", last}, {"character", c.character}}}});
        // For a port, or for a line behind END that the compiler does not read, there is no row to
        // go to.
        if (c.at_line < 0) {
            EXPECT_TRUE(place.is_null()) << c.what << ": " << place;
            continue;
        }
        ASSERT_TRUE(place.is_object()) << c.what << ": " << place;
        EXPECT_EQ(place["uri"], name) << c.what;
        // Both ends are compared, since a right line with a wrong range would mark the wrong word
        // in the editor.
        EXPECT_EQ(place["range"]["start"], json({{"line", c.at_line}, {"character", c.begin}}))
            << c.what;
        EXPECT_EQ(place["range"]["end"], json({{"line", c.at_line}, {"character", c.end}}))
            << c.what;
    }
}

} // namespace
} // namespace rezed
