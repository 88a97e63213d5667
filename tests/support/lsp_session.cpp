/*
 * Drives a language server directly through its receive function and collects the frames it hands
 * to its callback. Every sending method ends in send_bytes, which parses those frames and keeps
 * the ones with a method as notifications. Each call replaces the notifications of the one before,
 * so they have to be read before anything else is sent.
 */
#include "tests/support/lsp_session.h"

namespace rezed {

namespace {

// Takes apart what the server wrote: each message behind its own Content-Length header.
std::vector<nlohmann::json> messages_of(const std::vector<std::string>& framed) {
    std::vector<nlohmann::json> messages;
    for (const std::string& frame : framed) {
        const std::size_t body = frame.find("\r\n\r\n");
        // From "Content-Length: 17" the part behind the colon is " 17"; stoul skips the space and
        // stops at the carriage return.
        const std::size_t length = std::stoul(frame.substr(frame.find(':') + 1));
        const std::string content = frame.substr(body + 4);
        // A wrong length becomes a message of its own, so a test sees it as an unexpected answer
        // instead of a parse exception.
        if (content.size() != length) {
            messages.push_back({{"framing", "wrong Content-Length"}});
        } else {
            messages.push_back(nlohmann::json::parse(content));
        }
    }
    return messages;
}

} // namespace

std::string lsp_frame(const std::string& content) {
    return "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n" + content;
}

// The callback holds this, so the session has to stay at the same address for as long as the
// server lives.
LspSession::LspSession(lsp::FileSource* files)
    : server_(std::make_unique<lsp::Server>(
          files, [this](const std::string& framed) { sent_.push_back(framed); })) {}

std::vector<nlohmann::json> LspSession::send_bytes(const std::string& bytes) {
    sent_.clear();
    server_->receive(bytes);
    std::vector<nlohmann::json> messages = messages_of(sent_);
    notifications_.clear();
    for (const nlohmann::json& message : messages) {
        // A response carries no method, which is what sets it apart here.
        if (message.contains("method")) {
            notifications_.push_back(message);
        }
    }
    return messages;
}

std::vector<nlohmann::json> LspSession::send(const nlohmann::json& message) {
    return send_bytes(lsp_frame(message.dump()));
}

// Gives null when no message carries the id, so a missing response shows up in the caller's
// comparison.
nlohmann::json LspSession::request(int id, const std::string& method,
                                   const nlohmann::json& params) {
    for (const nlohmann::json& message :
         send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}})) {
        if (message.contains("id") && message["id"] == id) {
            return message;
        }
    }
    return nullptr;
}

void LspSession::notify(const std::string& method, const nlohmann::json& params) {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

nlohmann::json LspSession::start(const std::string& root) {
    nlohmann::json params = {{"capabilities", nlohmann::json::object()}};
    if (!root.empty()) {
        params["rootUri"] = "file://" + root;
    }
    nlohmann::json answer = request(1, "initialize", params);
    // Sent after the response has been taken, so last_notifications() then holds what followed
    // initialized, not initialize.
    notify("initialized", nlohmann::json::object());
    return answer;
}

nlohmann::json LspSession::open(const std::string& uri, const std::string& text, int version) {
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "rezed"}, {"version", version}, {"text", text}}}});
    return published(uri);
}

// The last publication for uri wins when there are several. An empty array means that the server
// published an empty list, null that it published nothing for uri.
nlohmann::json LspSession::published(const std::string& uri) const {
    nlohmann::json found = nullptr;
    for (const nlohmann::json& message : notifications_) {
        if (message["method"] == "textDocument/publishDiagnostics" &&
            message["params"]["uri"] == uri) {
            found = message["params"]["diagnostics"];
        }
    }
    return found;
}

// The end line is written only when it differs from the start line: "3:0-4 text" within one line,
// "3:0-5:2 text" across lines.
std::vector<std::string> diagnostic_lines(const nlohmann::json& diagnostics) {
    std::vector<std::string> lines;
    for (const nlohmann::json& diagnostic : diagnostics) {
        const nlohmann::json& range = diagnostic["range"];
        lines.push_back(std::to_string(range["start"]["line"].get<int>()) + ":" +
                        std::to_string(range["start"]["character"].get<int>()) + "-" +
                        (range["end"]["line"] != range["start"]["line"]
                             ? std::to_string(range["end"]["line"].get<int>()) + ":"
                             : "") +
                        std::to_string(range["end"]["character"].get<int>()) + " " +
                        diagnostic["message"].get<std::string>());
    }
    return lines;
}

} // namespace rezed
