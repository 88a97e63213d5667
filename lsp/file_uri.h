// file: URIs, as the editor names documents and folders, and the paths they stand for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rezed::lsp {

// The path of a file: URI (percent escapes decoded; an empty or "localhost" authority), or
// nullopt for any other URI or a path that holds a NUL.
std::optional<std::string> path_of_uri(std::string_view uri);

// The file: URI of an absolute path, every byte but letters, digits, "-._~/" escaped.
std::string uri_of_path(std::string_view path);

} // namespace rezed::lsp
