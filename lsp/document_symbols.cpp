/*
 * Builds the outline in one pass over the document's lines. Each line with a command becomes a
 * symbol and goes to the links, to the channel it names, or else to the station. Channels are
 * gathered by number first and joined to their group after the pass, once their extents are known.
 * Groups without lines are dropped.
 */
#include "lsp/document_symbols.h"

#include "lsp/line_words.h"
#include "platform/ascii.h"
#include "platform/decimal_number.h"

#include <map>

namespace rezed::lsp {

namespace {

// The words of the line from the command word on, as the operator wrote them.
std::string written_text(std::string_view source, const LineWords& words) {
    // The slice runs from the first word to the end of the last and keeps the blanks between them.
    // It needs at least one word.
    return std::string(source.substr(words.words.front().begin,
                                     words.words.back().end - words.words.front().begin));
}

std::int64_t number_of(std::string_view word) {
    const std::string text(word);
    return read_number(text.c_str());
}

// The channel a channel line names: MODE, TERMINAL and AX25 name it first, PARMS s and t
// second; nullopt for every other line.
std::optional<std::int64_t> channel_of(std::string_view keyword, std::string_view source,
                                       const LineWords& words) {
    const auto argument = [&](std::size_t i) -> std::optional<std::int64_t> {
        // A missing argument, or one that does not start with a digit, names no channel, and the
        // line then falls to the station group.
        if (words.words.size() <= i || !is_digit(source[words.words[i].begin])) {
            return std::nullopt;
        }
        return number_of(words.words[i].in(source));
    };
    if (keyword == "MODE" || keyword == "TERMINAL" || keyword == "AX25") {
        return argument(1);
    }
    if (keyword == "PARMS" && words.words.size() > 1) {
        // Only the first letter of the selector counts, in either case.
        const char selector = to_lower_ascii(source[words.words[1].begin]);
        if (selector == 's' || selector == 't') {
            // PARMS s and t without a channel set channel 0.
            return words.words.size() > 3 ? argument(3) : std::optional<std::int64_t>(0);
        }
    }
    return std::nullopt;
}

bool before(const ByteRange& a, const ByteRange& b) {
    return a.line < b.line || (a.line == b.line && a.begin < b.begin);
}

// A group covers its children from the first line to the last, whatever their order.
void add(Symbol& group, Symbol symbol) {
    // An empty group has no extent yet, so its first child sets both ends. The tests must run
    // before the child is appended and moved away.
    if (group.children.empty() || before(symbol.first, group.first)) {
        group.first = symbol.first;
    }
    if (group.children.empty() || before(group.last, symbol.last)) {
        group.last = symbol.last;
    }
    group.children.push_back(std::move(symbol));
}

} // namespace

std::vector<Symbol> document_symbols(const DocumentContext& context) {
    Symbol station{"Station", SymbolKind::group, {}, {}, {}};
    Symbol channels{"Channels", SymbolKind::group, {}, {}, {}};
    Symbol links{"Links", SymbolKind::group, {}, {}, {}};
    // The map keeps the channels in ascending order of number, whatever their order in the file.
    std::map<std::int64_t, Symbol> by_channel;
    for (std::size_t line = 0; line < context.lines.count(); ++line) {
        const std::string_view source = context.lines.line(line);
        const LineWords words = line_words(source);
        if (words.command == nullptr || words.command->keyword[0] == '\0') {
            continue;
        }
        const std::string_view keyword = words.command->keyword;
        const ByteRange range{line, words.words.front().begin, words.words.back().end};
        // The symbol of a single line covers the same range at both ends.
        Symbol symbol{written_text(source, words), SymbolKind::setting, range, range, {}};
        if (keyword == "LINKS") {
            symbol.kind = SymbolKind::link;
            add(links, std::move(symbol));
        } else if (const std::optional<std::int64_t> channel =
                       channel_of(keyword, source, words)) {
            Symbol& group = by_channel[*channel];
            // Looking up a new number creates an empty symbol, and the lack of children shows that
            // it still needs its name and kind. Later lines of that channel join it, so "MODE 3
            // 9600" and "PARMS t 30 3" share one group.
            if (group.children.empty()) {
                group = {"Channel " + std::to_string(*channel), SymbolKind::channel, {}, {}, {}};
            }
            add(group, std::move(symbol));
        } else {
            add(station, std::move(symbol));
        }
    }
    for (auto& [number, group] : by_channel) {
        // This waits until all lines are read, because add takes over the channel's first and last
        // range as they stand.
        add(channels, std::move(group));
    }
    std::vector<Symbol> outline;
    // The order of this list is the order of the outline.
    for (Symbol* group : {&station, &channels, &links}) {
        if (!group->children.empty()) {
            outline.push_back(std::move(*group));
        }
    }
    return outline;
}

} // namespace rezed::lsp
