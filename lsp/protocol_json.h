// The protocol's JSON shapes of what rezed-lsp answers: positions in UTF-16 units, ranges,
// locations, and the messages themselves.
#pragma once

#include "lsp/document_context.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rezed::lsp {

using Json = nlohmann::json;

// The error codes of JSON-RPC and of the protocol.
namespace rpc_error {
inline constexpr int parse_error = -32700;
inline constexpr int invalid_request = -32600;
inline constexpr int method_not_found = -32601;
inline constexpr int invalid_params = -32602;
inline constexpr int internal_error = -32603;
inline constexpr int server_not_initialized = -32002;
} // namespace rpc_error

// A range of bytes of lines as the protocol's range: lines from 0, UTF-16 columns.
Json range_json(const TextLines& lines, const ByteRange& range);

// The message as the wire carries it: JSON text, invalid UTF-8 in any string replaced (never
// thrown on), behind its Content-Length header.
std::string framed(const Json& message);

// A response with result, or with an error.
Json response(const Json& id, Json result);
Json error_response(const Json& id, int code, const std::string& message);
// A notification from the server.
Json notification(const std::string& method, Json params);

} // namespace rezed::lsp
