/*
 * Builds the protocol's JSON objects from parts the caller hands over, and turns a finished
 * message into the bytes to send.
 */
#include "lsp/protocol_json.h"

namespace rezed::lsp {

namespace {

Json position_json(const TextLines& lines, std::size_t line, std::size_t column) {
    return {{"line", line}, {"character", lines.utf16_column(line, column)}};
}

} // namespace

Json range_json(const TextLines& lines, const ByteRange& range) {
    return {{"start", position_json(lines, range.line, range.begin)},
            {"end", position_json(lines, range.line, range.end)}};
}

std::string framed(const Json& message) {
    // The dump is compact and leaves non-ASCII characters as UTF-8, and size() counts bytes, as
    // Content-Length must: the content {} gives 2, and a letter of two UTF-8 bytes counts as 2.
    const std::string content = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n" + content;
}

Json response(const Json& id, Json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json error_response(const Json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification(const std::string& method, Json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

} // namespace rezed::lsp
