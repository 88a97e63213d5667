// rezed-lsp's session from initialize to exit, and every malformed message a client or a
// broken pipe can send: each is answered with the protocol's error code (or dropped where the
// protocol says so), and the server goes on.

#include "tests/support/lsp_session.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed {
namespace {

using nlohmann::json;

// No file has to exist here, since the text travels in didOpen. The malformed cases further down
// spell the same address out inside raw strings, so change both together: otherwise the position
// cases would meet an unopened document, which has the same code -32602.
constexpr const char* kUri = "file:///nowhere/QX1ABC.PAR";

// Gives 0 for a message without an error, so a result where an error was expected fails the
// comparison. The check comes first because operator[] on a const json needs the key to be there.
int error_code(const json& message) {
    return message.contains("error") ? message["error"]["code"].get<int>() : 0;
}

TEST(LspProtocol, AnswersNothingButInitializeBeforeIt) {
    LspSession session;
    // -32002 is the protocol's "server not initialized". The params are empty too, which in a
    // running session gives -32602, so this shows that the state is checked before the params.
    EXPECT_EQ(error_code(session.request(7, "textDocument/hover", json::object())), -32002);
    EXPECT_EQ(error_code(session.request(8, "shutdown", nullptr)), -32002);
    // A notification before initialize is dropped: no diagnostics, no answer.
    EXPECT_TRUE(session.send({{"jsonrpc", "2.0"},
                              {"method", "textDocument/didOpen"},
                              {"params",
                               {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", "X"}}}}}})
                    .empty());
    // Everything above has to come before this call, which performs the initialize handshake and
    // hands back its answer.
    const json answer = session.start();
    const json& capabilities = answer["result"]["capabilities"];
    // 1 is the protocol's full synchronization: each change carries the complete new text.
    EXPECT_EQ(capabilities["textDocumentSync"]["change"], 1) << "whole documents";
    EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
    // Only presence is checked, as the protocol lets a provider be a boolean or an object of
    // options.
    for (const char* provider : {"hoverProvider", "completionProvider", "documentSymbolProvider",
                                 "definitionProvider"}) {
        EXPECT_TRUE(capabilities.contains(provider)) << provider;
    }
    EXPECT_EQ(answer["result"]["serverInfo"]["name"], "rezed-lsp");
    EXPECT_EQ(error_code(session.request(2, "initialize", json::object())), -32600)
        << "initialize comes once";
    // Uses the address of the early didOpen. Had that notification been queued and replayed after
    // initialize, symbols would come back here instead of an error.
    EXPECT_EQ(error_code(session.request(3, "textDocument/documentSymbol",
                                         {{"textDocument", {{"uri", kUri}}}})),
              -32602)
        << "the document opened before initialize was never taken";
}

TEST(LspProtocol, EndsWithStatusZeroOnlyAfterShutdown) {
    for (const bool shut_down : {true, false}) {
        // A new session for each round, because exit ends the server.
        LspSession session;
        session.start();
        if (shut_down) {
            // The protocol wants a result member that is null, not a missing one, so both are
            // checked, presence first.
            const json answer = session.request(9, "shutdown", nullptr);
            EXPECT_TRUE(answer.contains("result") && answer["result"].is_null());
            EXPECT_EQ(error_code(session.request(10, "textDocument/hover", json::object())),
                      -32600)
                << "nothing but exit after shutdown";
        }
        // shutdown alone must leave the server running, waiting for exit.
        EXPECT_FALSE(session.server().exited());
        session.notify("exit", nullptr);
        EXPECT_TRUE(session.server().exited());
        EXPECT_EQ(session.server().exit_status(), shut_down ? 0 : 1);
        // A well-formed request with an unknown method, which a running server would answer with
        // -32601.
        EXPECT_TRUE(session.send_bytes(lsp_frame(R"({"jsonrpc":"2.0","id":1,"method":"x"})"))
                        .empty())
            << "nothing is read after exit";
    }
}

// All cases share one session, so each also proves that the one before it did no damage. Several
// carry the method shutdown: if one were carried out, later requests would get -32600 instead of
// their own codes.
TEST(LspProtocol, AnswersEveryMalformedMessageWithItsErrorAndGoesOn) {
    struct Case {
        const char* name;
        std::string content;
        int code;      // 0: dropped without an answer
        // Null where no valid id could be read, as for broken JSON, a batch or an id of 1.5. A
        // valid id comes back with its type kept, even if the rest of the message is wrong: 3
        // stays a number, "s" a string.
        json id;       // the id of the answer
    };
    const std::vector<Case> cases = {
        {"no JSON", "{\"jsonrpc\":\"2.0\",", -32700, nullptr},
        {"a batch", R"([{"jsonrpc":"2.0","id":1,"method":"shutdown"}])", -32600, nullptr},
        {"a number", "42", -32600, nullptr},
        {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})", -32600,
         nullptr},
        {"an id that is a fraction", R"({"jsonrpc":"2.0","id":1.5,"method":"shutdown"})", -32600,
         nullptr},
        {"no jsonrpc", R"({"id":3,"method":"textDocument/hover"})", -32600, 3},
        {"a method that is no string", R"({"jsonrpc":"2.0","id":"s","method":5})", -32600, "s"},
        {"an unknown request", R"({"jsonrpc":"2.0","id":4,"method":"textDocument/rename"})",
         -32601, 4},
        {"a notification's name with an id", R"({"jsonrpc":"2.0","id":5,"method":"initialized"})",
         -32601, 5},
        {"params that are an array",
         R"({"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":[1]})", -32602, 6},
        {"hover without a document", R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover"})",
         -32602, 7},
        {"hover on a document never opened",
         R"({"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///x/Y.PAR"},"position":{"line":0,"character":0}}})",
         -32602, 8},
        {"a position below 0",
         R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nowhere/QX1ABC.PAR"},"position":{"line":-1,"character":0}}})",
         -32602, 9},
        {"a position that is text",
         R"({"jsonrpc":"2.0","id":10,"method":"textDocument/definition","params":{"textDocument":
            {"uri":"file:///nowhere/QX1ABC.PAR"},"position":{"line":"0","character":0}}})",
         -32602, 10},
        {"an unknown notification", R"({"jsonrpc":"2.0","method":"$/progress","params":{}})", 0,
         nullptr},
        {"a notification with bad params",
         R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":7}})", 0,
         nullptr},
        {"a change of a document never opened",
         R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":
            {"uri":"file:///x/Y.PAR","version":2},"contentChanges":[{"text":"END"}]}})",
         0, nullptr},
        {"a response to a request the server never sent", R"({"jsonrpc":"2.0","id":99,"result":1})",
         0, nullptr},
    };
    LspSession session;
    session.start();
    // Needed by the cases with a bad position: with the document open, only the position can be
    // what earns them -32602.
    session.open(kUri, "END\n");
    for (const Case& c : cases) {
        // The frame is correct in each case, so only the content is at fault.
        const std::vector<json> answers = session.send_bytes(lsp_frame(c.content));
        if (c.code == 0) {
            EXPECT_TRUE(answers.empty()) << c.name;
            continue;
        }
        // Stops the test when the count is wrong, since the lines below index the first answer.
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(error_code(answers[0]), c.code) << c.name;
        EXPECT_EQ(answers[0]["id"], c.id) << c.name;
        EXPECT_EQ(answers[0]["jsonrpc"], "2.0") << c.name;
    }
    // Still serving, with the document it held.
    const json symbols =
        session.request(11, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
    EXPECT_EQ(symbols["result"][0]["name"], "Station");
}

// If the length were believed, the server would wait for 99999999999 bytes and swallow the
// shutdown request as part of the body. Instead it drops that header block and reads on at the
// next one.
TEST(LspProtocol, AnswersAFramingFaultWithAParseErrorAndTakesTheNextMessage) {
    LspSession session;
    session.start();
    const std::vector<json> answers = session.send_bytes(
        "Content-Length: 99999999999\r\n\r\n" + lsp_frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})"));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(error_code(answers[0]), -32700);
    // No message was read, so there is no id to return.
    EXPECT_TRUE(answers[0]["id"].is_null());
    EXPECT_EQ(answers[1]["id"], 2);
}

TEST(LspProtocol, ReplacesInvalidUtf8InADocumentRatherThanRefusingIt) {
    LspSession session;
    session.start();
    // The editor sent a byte of a CP437 file as it stood: 0x84 in a comment, and SPEED 9.
    const std::string content =
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
        std::string(kUri) + R"(","version":1,"text":"* )" + "\x84" + R"(\nSPEED 9\nEND\n"}}})";
    // The message is put together by hand because nlohmann's dump throws by default on a string
    // that is not valid UTF-8.
    const std::vector<json> answers = session.send_bytes(lsp_frame(content));
    ASSERT_EQ(answers.size(), 1u);
    const std::vector<std::string> shown = diagnostic_lines(answers[0]["params"]["diagnostics"]);
    EXPECT_EQ(shown.front(), "1:6-7 parameter out of range");
}

// Runs the built executable with a whole session as its standard input, so the end of the text is
// also the end of the input.
TEST(LspProgram, EndsWithTheProtocolsStatusAndRefusesArgumentsItDoesNotKnow) {
    const std::string init =
        lsp_frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string shutdown = lsp_frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
    const std::string exit = lsp_frame(R"({"jsonrpc":"2.0","method":"exit"})");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int status;
    };
    // Status 0 takes both shutdown and exit, so input that ends after shutdown alone still gives
    // 1. Status 2 is kept for a bad command line, which tells it apart from either way a session
    // can end.
    const std::vector<Case> cases = {
        {"shutdown, exit", {}, init + shutdown + exit, 0},
        {"--stdio, shutdown, exit", {"--stdio"}, init + shutdown + exit, 0},
        {"exit without shutdown", {}, init + exit, 1},
        {"the input ends without exit", {}, init + shutdown, 1},
        {"garbage, then shutdown and exit", {}, "\x01\x02garbage\r\n\r\n" + init + shutdown + exit, 0},
        {"an unknown option", {"--tcp"}, "", 2},
        {"a file name", {"QX1ABC.PAR"}, "", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {REZED_LSP_EXE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        RunOptions options;
        options.stdin_text = c.input;
        const ProcessResult result = run_process(argv, options);
        EXPECT_EQ(result.exit_status, c.status) << c.name << ": " << result.stderr_text;
        if (c.status == 2) {
            EXPECT_NE(result.stderr_text.find("Try 'rezed-lsp --help'."), std::string::npos)
                << c.name;
        }
    }
    const ProcessResult version = run_process({REZED_LSP_EXE, "--version"});
    EXPECT_EQ(version.exit_status, 0);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // version number open.
    EXPECT_EQ(version.stdout_text.rfind("rezed-lsp ", 0), 0u);
}

} // namespace
} // namespace rezed
