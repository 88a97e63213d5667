// Any byte stream as what an editor sends rezed-lsp, after an initialize: the server answers
// every message it completes, never reaches the disk (it is given no files), and each message
// it sends is one frame whose Content-Length is its content's, holding one JSON object that a
// strict parser takes (valid UTF-8 included) with "jsonrpc": "2.0".

#include "fuzz/fuzz_property.h"
#include "lsp/server.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})";

void check_frame(const std::string& frame) {
    const std::size_t body = frame.find("\r\n\r\n");
    rezed::require(frame.starts_with("Content-Length: ") && body != std::string::npos,
                   "a frame has its header");
    const std::string content = frame.substr(body + 4);
    rezed::require(std::to_string(content.size()) == frame.substr(16, body - 16),
                   "Content-Length is the content's", frame.substr(0, 80));
    const nlohmann::json message = nlohmann::json::parse(content, nullptr, false);
    rezed::require(!message.is_discarded() && message.is_object(), "the content is a JSON object",
                   content.substr(0, 200));
    rezed::require(message.value("jsonrpc", "") == "2.0", "every message says jsonrpc 2.0");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string initialize =
        "Content-Length: " + std::to_string(kInitialize.size()) + "\r\n\r\n" +
        std::string(kInitialize);
    rezed::lsp::Server server(nullptr, check_frame);
    server.receive(initialize);
    // The stream in two pieces, cut where its first byte says: a frame may end anywhere.
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = size == 0 ? 0 : static_cast<unsigned char>(data[0]) % (size + 1);
    server.receive(stream.substr(0, cut));
    server.receive(stream.substr(cut));
    return 0;
}
