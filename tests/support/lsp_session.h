// A rezed-lsp server in the test's own process, with every message it sends kept for the test.
#pragma once

#include "lsp/server.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rezed {

class LspSession {
  public:
    // files: where the server reads the workspace (nullptr: nowhere).
    explicit LspSession(lsp::FileSource* files = nullptr);

    // Sends one message, framed as a client frames it; gives what the server sent back to it.
    std::vector<nlohmann::json> send(const nlohmann::json& message);
    // Sends raw bytes; gives the messages the server sent.
    std::vector<nlohmann::json> send_bytes(const std::string& bytes);
    // A request with id and params; gives the server's response to it (its other messages kept
    // in last_notifications()).
    nlohmann::json request(int id, const std::string& method, const nlohmann::json& params);
    void notify(const std::string& method, const nlohmann::json& params);
    // initialize (with the root folder, if not empty) and initialized.
    nlohmann::json start(const std::string& root = "");
    // didOpen of text as uri; gives the diagnostics published for uri.
    nlohmann::json open(const std::string& uri, const std::string& text, int version = 1);

    // The notifications of the last call.
    const std::vector<nlohmann::json>& last_notifications() const { return notifications_; }
    // The diagnostics the last call published for uri; null when it published none for it.
    nlohmann::json published(const std::string& uri) const;

    lsp::Server& server() { return *server_; }

  private:
    std::vector<std::string> sent_;
    std::vector<nlohmann::json> notifications_;
    std::unique_ptr<lsp::Server> server_;
};

// "Content-Length: N\r\n\r\n" and the content.
std::string lsp_frame(const std::string& content);

// The message of every diagnostic, with its 0-based start line and UTF-16 columns:
// "LINE:BEGIN-END message".
std::vector<std::string> diagnostic_lines(const nlohmann::json& diagnostics);

} // namespace rezed
