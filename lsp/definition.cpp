#include "lsp/definition.h"

#include "image/call_field.h"
#include "image/config_limits.h"
#include "lsp/line_words.h"
#include "platform/ascii.h"

#include <string>

namespace rezed::lsp {

namespace {

CallField call_of(std::string_view word) {
    const std::string text(word);
    CallField call{};
    parse_call(text.c_str(), call);
    return call;
}

// The first LINKS line above line whose neighbour is the via station: LINKS looks a way up as
// a call with SSID 0 when it has none, and the first row that matches is the one it routes via.
std::optional<FilePlace> via_row(const DocumentContext& context, std::size_t line,
                                 std::string_view way) {
    CallField wanted = call_of(way);
    wanted[kCallSsidByte] = static_cast<std::uint8_t>(kSsidByteBase | (wanted[kCallSsidByte] & 0x0F));
    for (std::size_t above = 0; above < line; ++above) {
        const std::string_view source = context.lines.line(above);
        const LineWords words = line_words(source);
        if (words.command == nullptr || std::string_view(words.command->keyword) != "LINKS" ||
            words.words.size() < 3) {
            continue;
        }
        const Word& call = words.words[2];
        if (!call_differs(call_of(call.in(source)), wanted)) {
            return FilePlace{std::string(context.path), {above, call.begin, call.end}};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FilePlace> definition_at(const DocumentContext& context, std::size_t line,
                                       std::size_t column) {
    const std::optional<CommandWord> at_cursor = command_word_at(context, line, column);
    if (!at_cursor) {
        return std::nullopt;
    }
    const std::string_view word = at_cursor->text();
    if (at_cursor->keyword == "LINKS" && at_cursor->index == 1) {
        return via_row(context, line, word);
    }
    if (names_a_node(*at_cursor)) {
        if (const Node* node = node_named_by(context, word)) {
            return call_line_of(*node);
        }
    }
    return std::nullopt;
}

} // namespace rezed::lsp
