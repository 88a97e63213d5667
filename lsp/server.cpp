/*
 * Runs one editor session: receive cuts the bytes into frames, handle_content parses a message,
 * and dispatch finds its handler in kMethods and sends the reply if it is a request. documents_
 * holds the open texts by URI; the document notifications change it and call for a refresh, which
 * ends in publish, while the requests read it through target_of. initialize has to come before
 * other work, and after shutdown only exit is still obeyed. A document in a network directory is
 * checked with its network, any other on its own.
 */
#include "lsp/server.h"

#include "image/list_report.h"
#include "lsp/completion.h"
#include "lsp/definition.h"
#include "lsp/document_symbols.h"
#include "lsp/file_uri.h"
#include "lsp/hover.h"
#include "lsp/json_access.h"
#include "lsp/publish_diagnostics.h"

#include <new>

namespace rezed::lsp {

namespace {

constexpr int kSyncFull = 1;

Server::Reply invalid_params(const std::string& message) {
    return {nullptr, std::pair{rpc_error::invalid_params, message}};
}

// The document's path: a file: URI's path, else the URI's last component, which gives only
// the default call.
std::string path_for(const std::string& uri) {
    if (std::optional<std::string> path = path_of_uri(uri)) {
        return *path;
    }
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole URI is taken.
    // untitled:Untitled-1 gives Untitled-1.
    return uri.substr(uri.find_last_of("/:") + 1);
}

// The paths of a list of WorkspaceFolder objects; those that are no file: URI are left out.
std::vector<std::string> folder_paths(const Json* list) {
    std::vector<std::string> paths;
    if (list == nullptr || !list->is_array()) {
        return paths;
    }
    for (const Json& folder : *list) {
        if (const std::optional<std::string> uri = string_member(folder, "uri")) {
            if (std::optional<std::string> path = path_of_uri(*uri)) {
                paths.push_back(std::move(*path));
            }
        }
    }
    return paths;
}

// The folders of initialize: workspaceFolders, else rootUri, else the older rootPath.
std::vector<std::string> folders_of(const Json& params) {
    // An empty array is an answer too and leaves no folders; rootUri is looked at only when there
    // is no array.
    if (const Json* list = member(params, "workspaceFolders"); list && list->is_array()) {
        return folder_paths(list);
    }
    std::vector<std::string> folders;
    // A rootUri that is a string but no file: URI leaves the list empty; rootPath is not tried
    // then.
    if (const std::optional<std::string> uri = string_member(params, "rootUri")) {
        if (std::optional<std::string> path = path_of_uri(*uri)) {
            folders.push_back(std::move(*path));
        }
    } else if (std::optional<std::string> path = string_member(params, "rootPath")) {
        folders.push_back(std::move(*path));
    }
    return folders;
}

// The enumerator's value is the index into kKinds, so the enumerators of the kind and the table
// must keep the same order, and a new enumerator needs a new entry.
Json completion_json(const Completion& item) {
    // The protocol's CompletionItemKind: Keyword, EnumMember, Operator, Reference.
    static constexpr int kKinds[] = {14, 20, 24, 18};
    Json json = {{"label", item.label},
                 {"kind", kKinds[static_cast<int>(item.kind)]},
                 {"detail", item.detail}};
    if (!item.documentation.empty()) {
        json["documentation"] = item.documentation;
    }
    return json;
}

// A ByteRange stays within one line, so the whole extent is put together from the start of first
// and the end of last. selectionRange is first alone, which keeps it inside range as the protocol
// demands. Children are converted by recursion against the same lines.
Json symbol_json(const TextLines& lines, const Symbol& symbol) {
    // The protocol's SymbolKind: Namespace, Property, Struct, Interface.
    static constexpr int kKinds[] = {3, 7, 23, 11};
    const Json first = range_json(lines, symbol.first);
    const Json last = range_json(lines, symbol.last);
    Json json = {{"name", symbol.name},
                 {"kind", kKinds[static_cast<int>(symbol.kind)]},
                 {"range", {{"start", first["start"]}, {"end", last["end"]}}},
                 {"selectionRange", first}};
    if (!symbol.children.empty()) {
        json["children"] = Json::array();
        for (const Symbol& child : symbol.children) {
            json["children"].push_back(symbol_json(lines, child));
        }
    }
    return json;
}

} // namespace

// Each entry has one handler and one nullptr, and dispatch uses that to tell requests from
// notifications: a request name sent without an id is dropped, a notification name sent with one
// is refused as an unknown request.
const Server::Method Server::kMethods[] = {
    {"initialize", &Server::initialize, nullptr},
    {"initialized", nullptr, &Server::initialized},
    {"shutdown", &Server::shutdown, nullptr},
    {"exit", nullptr, &Server::exit},
    {"textDocument/didOpen", nullptr, &Server::did_open},
    {"textDocument/didChange", nullptr, &Server::did_change},
    {"textDocument/didClose", nullptr, &Server::did_close},
    {"textDocument/didSave", nullptr, &Server::did_save},
    {"textDocument/hover", &Server::hover, nullptr},
    {"textDocument/completion", &Server::completion, nullptr},
    {"textDocument/documentSymbol", &Server::document_symbol, nullptr},
    {"textDocument/definition", &Server::definition, nullptr},
    {"workspace/didChangeConfiguration", nullptr, &Server::did_change_configuration},
    {"workspace/didChangeWorkspaceFolders", nullptr, &Server::did_change_workspace_folders},
    {"$/cancelRequest", nullptr, &Server::ignore},
    {"$/setTrace", nullptr, &Server::ignore},
};

Server::Server(FileSource* files, Send send)
    : files_(files), send_(std::move(send)), workspace_(files) {}

void Server::receive(std::string_view bytes) {
    frames_.feed(bytes);
    // exited_ is tested before each frame, so messages that came in the same bytes behind an exit
    // are not handled. An incomplete frame stays in frames_ for the next call.
    while (!exited_) {
        std::optional<Frame> frame = frames_.next();
        if (!frame) {
            return;
        }
        if (frame->kind == Frame::Kind::message) {
            handle_content(frame->content);
        } else {
            // No message was read, so there is no id to answer to and the id is null. The loop
            // goes on, since frames_ finds the next header by itself.
            send(error_response(nullptr, rpc_error::parse_error, frame->content));
        }
    }
}

void Server::handle_content(std::string_view content) {
    // The arguments nullptr and false mean no callback and no exceptions: a syntax error comes
    // back as a discarded value, tested next, and so needs no try block.
    const Json message = Json::parse(valid_utf8(content), nullptr, false);
    if (message.is_discarded()) {
        send(error_response(nullptr, rpc_error::parse_error, "the message is no JSON text"));
        return;
    }
    // The library throws only on a fault of ours or on memory running out; either ends this
    // message, never the session.
    try {
        dispatch(message);
    } catch (const Json::exception& fault) {
        // message is const, and operator[] on a const object must not be given a key that is
        // absent, so member is asked first.
        send(error_response(member(message, "id") ? message["id"] : Json(nullptr),
                            rpc_error::internal_error, fault.what()));
    } catch (const std::bad_alloc&) {
        send(error_response(nullptr, rpc_error::internal_error, "out of memory"));
    }
}

// Checks run from the outside in: the message's shape, its id, its version and method, then the
// session's state, then the handler and its params. A message without an id is never answered once
// it has passed the id check.
void Server::dispatch(const Json& message) {
    if (!message.is_object()) {
        send(error_response(nullptr, rpc_error::invalid_request, "a message is one JSON object"));
        return;
    }
    const Json* id = member(message, "id");
    // 1 and "1" are taken, 1.5 is not. The error carries a null id because the one received cannot
    // be repeated as valid.
    if (id != nullptr && !id->is_string() && !id->is_number_integer()) {
        send(error_response(nullptr, rpc_error::invalid_request, "an id is a number or a string"));
        return;
    }
    const std::optional<std::string> method = string_member(message, "method");
    // A missing jsonrpc is an empty optional, which compares unequal to "2.0" and so falls in here
    // as well.
    if (string_member(message, "jsonrpc") != "2.0" || !method) {
        // A response to a request of ours carries no method: the server sends none, so it is
        // dropped.
        if (id != nullptr && !member(message, "result") && !member(message, "error")) {
            send(error_response(*id, rpc_error::invalid_request,
                                "a request needs \"jsonrpc\": \"2.0\" and a method"));
        }
        return;
    }
    const Method* found = nullptr;
    for (const Method& entry : kMethods) {
        if (*method == entry.name) {
            found = &entry;
        }
    }
    const bool exit_call = *method == "exit";
    if (id == nullptr) {
        // Before initialize and after shutdown a notification is dropped, but exit.
        if (found != nullptr && found->notification != nullptr &&
            (exit_call || (initialized_ && !shutdown_))) {
            // Params go to the handler whatever their JSON type, unlike those of a request,
            // because no error could be sent back.
            const Json* params = member(message, "params");
            (this->*found->notification)(params != nullptr ? *params : Json::object());
        }
        return;
    }
    // The state is tested before the name, so even an unknown request gets server_not_initialized
    // here, and after shutdown a second initialize is told that the server is shut down.
    if (!initialized_ && *method != "initialize") {
        send(error_response(*id, rpc_error::server_not_initialized, "initialize comes first"));
        return;
    }
    if (shutdown_) {
        send(error_response(*id, rpc_error::invalid_request, "the server is shut down"));
        return;
    }
    if (found == nullptr || found->request == nullptr) {
        send(error_response(*id, rpc_error::method_not_found, "no such request: " + *method));
        return;
    }
    const Json* params = member(message, "params");
    // Absent and null params both reach the handler as an empty object; an array, which JSON-RPC
    // itself would allow, is refused.
    if (params != nullptr && !params->is_object() && !params->is_null()) {
        send(error_response(*id, rpc_error::invalid_params, "params are an object"));
        return;
    }
    const Reply reply =
        (this->*found->request)(params != nullptr && params->is_object() ? *params : Json::object());
    if (reply.error) {
        send(error_response(*id, reply.error->first, reply.error->second));
    } else {
        send(response(*id, reply.result));
    }
}

Server::Reply Server::initialize(const Json& params) {
    if (initialized_) {
        return {nullptr, std::pair{rpc_error::invalid_request, "initialize was received before"}};
    }
    // Set by the request and not by the later initialized notification, so a didOpen that follows
    // at once is taken. No refresh is needed below: until now didOpen was dropped, so documents_
    // is empty.
    initialized_ = true;
    workspace_.set_folders(folders_of(params));
    if (const Json* options = member(params, "initializationOptions")) {
        take_settings(*options);
    }
    // What is promised here must match the code: utf-16 the columns of range_json and target_of,
    // kSyncFull the whole texts did_change expects, includeText false a did_save that reads no
    // text.
    const Json capabilities = {
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kSyncFull}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"completionProvider", Json::object()},
        {"documentSymbolProvider", true},
        {"definitionProvider", true},
        {"workspace",
         {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}},
    };
    return {{{"capabilities", capabilities},
             {"serverInfo", {{"name", "rezed-lsp"}, {"version", kVersionText}}}},
            std::nullopt};
}

Server::Reply Server::shutdown(const Json&) {
    // Sets the flag and nothing more; receive goes on reading, because the exit that ends the
    // session is still to come.
    shutdown_ = true;
    return {nullptr, std::nullopt};
}

void Server::initialized(const Json&) {}

void Server::ignore(const Json&) {}

void Server::exit(const Json&) {
    exited_ = true;
}

void Server::take_settings(const Json& settings) {
    // Either the settings themselves or, as editors send them, under the server's name.
    const Json* own = member(settings, "rezed");
    // When a "rezed" member exists, the outer object is not searched. {"strictWarnings": "hint"}
    // and the same object under "rezed" both select hint; a missing or different value keeps the
    // present setting.
    const std::optional<std::string> strict =
        string_member(own != nullptr ? *own : settings, "strictWarnings");
    if (strict == "hint") {
        strict_severity_ = StrictSeverity::hint;
    } else if (strict == "warning") {
        strict_severity_ = StrictSeverity::warning;
    }
}

void Server::did_change_configuration(const Json& params) {
    if (const Json* settings = member(params, "settings")) {
        take_settings(*settings);
    }
    // Documents of one network cause it to be checked once for each of them, but publish sends a
    // list only where it changed. refresh neither adds nor removes documents, so the iteration
    // stays valid.
    for (auto& [uri, document] : documents_) {
        refresh(uri);
    }
}

void Server::did_change_workspace_folders(const Json& params) {
    const Json* event = member(params, "event");
    // Without an event both pointers are null, and folder_paths turns null into an empty list.
    workspace_.change_folders(folder_paths(event ? member(*event, "added") : nullptr),
                              folder_paths(event ? member(*event, "removed") : nullptr));
    for (auto& [uri, document] : documents_) {
        refresh(uri);
    }
}

void Server::did_open(const Json& params) {
    const Json* item = member(params, "textDocument");
    const std::optional<std::string> uri = item ? string_member(*item, "uri") : std::nullopt;
    const std::optional<std::string> text = item ? string_member(*item, "text") : std::nullopt;
    if (!uri || !text) {
        return; // a notification is never answered, not even a malformed one
    }
    // A URI opened a second time without a close reuses its entry, so each field is set anew.
    Document& document = documents_[*uri];
    document.path = path_for(*uri);
    document.text = *text;
    document.version = integer_member(*item, "version").value_or(0);
    // An empty string equals no dumped array, not even "[]", so the first publish after an open is
    // always sent, also when there is nothing to report.
    document.published.clear();
    refresh(*uri);
}

void Server::did_change(const Json& params) {
    const Json* item = member(params, "textDocument");
    const std::optional<std::string> uri = item ? string_member(*item, "uri") : std::nullopt;
    const auto found = uri ? documents_.find(*uri) : documents_.end();
    const Json* changes = member(params, "contentChanges");
    if (found == documents_.end() || changes == nullptr || !changes->is_array()) {
        return;
    }
    Document& document = found->second;
    // Changes apply in order, each to the text the one before it left. That is why the line table
    // is built again for each change with a range.
    for (const Json& change : *changes) {
        const std::optional<std::string> text = string_member(change, "text");
        if (!text) {
            continue;
        }
        const Json* range = member(change, "range");
        if (range == nullptr) {
            document.text = *text;
            continue;
        }
        // The server asks for whole texts; a client that sends a range anyway is followed.
        const TextLines lines(document.text);
        const auto offset = [&](const char* key) -> std::optional<std::size_t> {
            const Json* position = member(*range, key);
            const auto line = position ? count_member(*position, "line") : std::nullopt;
            const auto character = position ? count_member(*position, "character") : std::nullopt;
            if (!line || !character) {
                return std::nullopt;
            }
            if (*line >= lines.count()) {
                return document.text.size();
            }
            // Clamped before the cast, since 4294967296 would otherwise wrap to column 0.
            return lines.start(*line) +
                   lines.byte_column(*line, static_cast<std::uint32_t>(
                                                std::min<std::uint64_t>(*character, UINT32_MAX)));
        };
        const std::optional<std::size_t> start = offset("start");
        const std::optional<std::size_t> end = offset("end");
        if (start && end && *start <= *end) {
            document.text.replace(*start, *end - *start, *text);
        }
    }
    // A client that sends no version still gets a rising number with its diagnostics.
    document.version = integer_member(*item, "version").value_or(document.version + 1);
    refresh(*uri);
}

void Server::did_close(const Json& params) {
    const Json* item = member(params, "textDocument");
    const std::optional<std::string> uri = item ? string_member(*item, "uri") : std::nullopt;
    const auto found = uri ? documents_.find(*uri) : documents_.end();
    if (found == documents_.end()) {
        return;
    }
    // Asked before the erase, which destroys the path that found refers to.
    const std::optional<std::string> directory = workspace_.network_directory(found->second.path);
    documents_.erase(found);
    // The empty list makes the editor drop what it still shows for the document; publish cannot do
    // it, as the entry is gone.
    send(notification("textDocument/publishDiagnostics",
                      {{"uri", *uri}, {"diagnostics", Json::array()}}));
    if (directory) {
        // The closed text no longer takes part through open_texts, so the findings in the
        // network's other open documents may change.
        refresh_network(*directory);
    }
}

void Server::did_save(const Json& params) {
    const Json* item = member(params, "textDocument");
    if (const std::optional<std::string> uri = item ? string_member(*item, "uri") : std::nullopt) {
        refresh(*uri);
    }
}

// The result points into documents_ and holds only until a document is changed or erased, so it is
// built anew for each use. Where two URIs lead to one path, the first one met stays.
OpenTexts Server::open_texts() const {
    OpenTexts open;
    for (const auto& [uri, document] : documents_) {
        open.emplace(document.path, &document.text);
    }
    return open;
}

std::optional<NetworkView> Server::network_of(const Document& document) {
    const std::optional<std::string> directory = workspace_.network_directory(document.path);
    if (!directory) {
        return std::nullopt;
    }
    return workspace_.network(*directory, open_texts());
}

// A URI that is not open does nothing, which did_save relies on. In a network, all its open
// documents are published again, because a change in one file can move findings in another.
void Server::refresh(const std::string& uri) {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) {
        return;
    }
    if (const std::optional<std::string> directory =
            workspace_.network_directory(found->second.path)) {
        refresh_network(*directory);
    } else {
        publish(uri, found->second, nullptr);
    }
}

// The view is built once and shared by all documents of the directory. A document without a
// network gives nullopt, which equals no directory, and is passed over.
void Server::refresh_network(const std::string& directory) {
    const NetworkView view = workspace_.network(directory, open_texts());
    for (auto& [uri, document] : documents_) {
        if (workspace_.network_directory(document.path) == directory) {
            publish(uri, document, &view);
        }
    }
}

void Server::publish(const std::string& uri, Document& document, const NetworkView* network) {
    const Json diagnostics = document_diagnostics(document.text, document.path, uri, network,
                                                  strict_severity_ == StrictSeverity::hint);
    // With the replace handler a text holding invalid UTF-8 can be dumped; the default handler
    // would throw.
    std::string shown = diagnostics.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The version takes no part in the comparison: an edit that leaves the diagnostics as they
    // were sends nothing.
    if (shown == document.published) {
        return;
    }
    document.published = std::move(shown);
    send(notification("textDocument/publishDiagnostics",
                      {{"uri", uri}, {"version", document.version}, {"diagnostics", diagnostics}}));
}

// Either document is set, or it is null and error holds the reply to send. The pointer leads into
// documents_, so a target must not outlive a change to it. Without with_position, line and column
// are not filled in.
Server::Target Server::target_of(const Json& params, bool with_position) {
    Target target;
    const Json* item = member(params, "textDocument");
    const std::optional<std::string> uri = item ? string_member(*item, "uri") : std::nullopt;
    if (!uri) {
        target.error = invalid_params("textDocument.uri is missing");
        return target;
    }
    const auto found = documents_.find(*uri);
    if (found == documents_.end()) {
        target.error = invalid_params("no open document " + *uri);
        return target;
    }
    target.document = &found->second;
    if (!with_position) {
        return target;
    }
    const Json* position = member(params, "position");
    const auto line = position ? count_member(*position, "line") : std::nullopt;
    const auto character = position ? count_member(*position, "character") : std::nullopt;
    if (!line || !character) {
        // Callers tell failure by the null document, so the one already found has to be taken
        // back.
        target.document = nullptr;
        target.error = invalid_params("position needs a line and a character from 0");
        return target;
    }
    const TextLines lines(target.document->text);
    target.line = static_cast<std::size_t>(*line);
    target.column = lines.byte_column(
        target.line, static_cast<std::uint32_t>(std::min<std::uint64_t>(*character, UINT32_MAX)));
    return target;
}

// The common path of hover, completion and definition: find the document and position, build the
// context, and wrap what answer returns as a result. A bad target is answered with its error and
// answer is not called.
template <typename Answer> Server::Reply Server::answer_at(const Json& params, Answer answer) {
    const Target target = target_of(params, true);
    if (target.document == nullptr) {
        return target.error;
    }
    // Kept in a local because the context holds a pointer into it; it has to live until answer has
    // returned.
    const std::optional<NetworkView> network = network_of(*target.document);
    const TextLines lines(target.document->text);
    const DocumentContext context{target.document->text, target.document->path, lines,
                                  network ? &*network : nullptr};
    return {answer(context, target), std::nullopt};
}

Server::Reply Server::hover(const Json& params) {
    // The return type is written out because nullptr and the braced object would not deduce to one
    // type. Null is a valid result that means there is nothing to show, not an error.
    return answer_at(params, [](const DocumentContext& context, const Target& target) -> Json {
        const std::optional<HoverText> hover = hover_at(context, target.line, target.column);
        if (!hover) {
            return nullptr;
        }
        return {{"contents", {{"kind", "plaintext"}, {"value", hover->text}}},
                {"range", range_json(context.lines, hover->range)}};
    });
}

Server::Reply Server::completion(const Json& params) {
    // Nothing to offer gives an empty array, not null.
    return answer_at(params, [](const DocumentContext& context, const Target& target) {
        Json items = Json::array();
        for (const Completion& item : complete_at(context, target.line, target.column)) {
            items.push_back(completion_json(item));
        }
        return items;
    });
}

Server::Reply Server::document_symbol(const Json& params) {
    const Target target = target_of(params, false);
    if (target.document == nullptr) {
        return target.error;
    }
    const TextLines lines(target.document->text);
    // The context has no network, so none is built for this request.
    const DocumentContext context{target.document->text, target.document->path, lines, nullptr};
    Json symbols = Json::array();
    for (const Symbol& symbol : document_symbols(context)) {
        symbols.push_back(symbol_json(lines, symbol));
    }
    return {symbols, std::nullopt};
}

Server::Reply Server::definition(const Json& params) {
    return answer_at(params, [this](const DocumentContext& context, const Target& target) -> Json {
        const std::optional<FilePlace> place = definition_at(context, target.line, target.column);
        if (!place) {
            return nullptr;
        }
        // The range's columns are counted in the lines of the file it lies in: the document's
        // own, an open document's, or the file on disk.
        std::string text;
        // An open text goes before the disk because the editor counts columns in what it shows,
        // saved or not. open_texts is built only when the place lies in another file.
        if (place->path == context.path) {
            text = context.text;
        } else if (const OpenTexts open = open_texts(); open.contains(place->path)) {
            text = *open.at(place->path);
        } else if (files_ != nullptr) {
            if (const auto bytes = files_->read(place->path)) {
                text.assign(bytes->begin(), bytes->end());
            }
        }
        return {{"uri", uri_of_path(place->path)},
                {"range", range_json(TextLines(text), place->range)}};
    });
}

} // namespace rezed::lsp
