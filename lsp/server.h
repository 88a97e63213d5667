// rezed-lsp's server: the messages of one editor session, from initialize to exit, answered
// in order. It reads the workspace's files only through its FileSource and writes none.
#pragma once

#include "lsp/file_source.h"
#include "lsp/message_framing.h"
#include "lsp/protocol_json.h"
#include "lsp/workspace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rezed::lsp {

// How the strict mode's warnings are shown: as warnings, or as hints that an editor shows
// faintly.
enum class StrictSeverity { warning, hint };

class Server {
  public:
    // A request's answer: its result, or an error code with its message.
    struct Reply {
        Json result;
        std::optional<std::pair<int, std::string>> error;
    };

    // Gets each framed message the server sends, in order.
    using Send = std::function<void(const std::string& framed)>;

    // files: where the workspace's files are read; nullptr reads none.
    Server(FileSource* files, Send send);

    // Takes bytes from the client and answers every message they complete.
    void receive(std::string_view bytes);
    // Answers one message's JSON text.
    void handle_content(std::string_view content);

    // Whether exit was received: the session is over.
    bool exited() const { return exited_; }
    // The exit status the protocol asks for: 0 after shutdown, 1 otherwise.
    int exit_status() const { return shutdown_ ? 0 : 1; }

  private:
    struct Document {
        std::string path; // of a file: URI; else the URI's last component, for the default call
        std::string text;
        std::int64_t version = 0;
        std::string published; // the diagnostics last sent, to send only what changed
    };
    using RequestHandler = Reply (Server::*)(const Json& params);
    using NotificationHandler = void (Server::*)(const Json& params);
    struct Method {
        const char* name;
        RequestHandler request;           // nullptr for a notification
        NotificationHandler notification; // nullptr for a request
    };
    static const Method kMethods[];

    void send(const Json& message) { send_(framed(message)); }
    void dispatch(const Json& message);

    Reply initialize(const Json& params);
    Reply shutdown(const Json& params);
    Reply hover(const Json& params);
    Reply completion(const Json& params);
    Reply document_symbol(const Json& params);
    Reply definition(const Json& params);
    void initialized(const Json& params);
    void exit(const Json& params);
    void did_open(const Json& params);
    void did_change(const Json& params);
    void did_close(const Json& params);
    void did_save(const Json& params);
    void did_change_configuration(const Json& params);
    void did_change_workspace_folders(const Json& params);
    void ignore(const Json& params);

    // The document a request's params name and the position in it, or the error to answer.
    struct Target {
        Document* document = nullptr;
        std::size_t line = 0;
        std::size_t column = 0; // bytes
        Reply error;
    };
    Target target_of(const Json& params, bool with_position);
    // A request at a position answered by answer(context, target) from the document, its lines
    // and its network.
    template <typename Answer> Reply answer_at(const Json& params, Answer answer);
    void take_settings(const Json& settings);

    // Checks the document again and sends the diagnostics of every open document that its
    // change can touch: itself, and the other nodes of its network.
    void refresh(const std::string& uri);
    void refresh_network(const std::string& directory);
    void publish(const std::string& uri, Document& document, const NetworkView* network);
    std::optional<NetworkView> network_of(const Document& document);
    OpenTexts open_texts() const;

    FileSource* files_;
    Send send_;
    FrameReader frames_;
    Workspace workspace_;
    std::map<std::string, Document> documents_; // by URI
    StrictSeverity strict_severity_ = StrictSeverity::warning;
    bool initialized_ = false;
    bool shutdown_ = false;
    bool exited_ = false;
};

} // namespace rezed::lsp
