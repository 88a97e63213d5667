#include "compiler/link_command.h"

#include "compiler/reporters.h"
#include "compiler/scanning.h"
#include "compiler/strict_checks.h"
#include "image/config_limits.h"
#include "image/link_params.h"

#include <bit>
#include <optional>

namespace rezed {

namespace {

// The rows that the current master has room for.
std::size_t usable_rows(const CompileState& state) {
    return solo_image_current(state) ? kLinkRowCount : kNormalLinkRows;
}

// A call written on a LINKS line is looked up as having an SSID, SSID 0 when
// none was written: so QX1ABC finds a row for QX1ABC or QX1ABC-0, never one
// for QX1ABC-3, while a row written without SSID is found by every SSID.
std::uint8_t search_ssid(PackedCall written) {
    return static_cast<std::uint8_t>(kSsidByteBase | (ssid_byte(written) & 0x0F));
}

// The first row that holds the station `written` and, when a route is given, reaches it by
// that route. The index gives the rows with the same call characters; the SSIDs and the route
// decide among them. Inlined into both searches of a LINKS line: called, its optional argument
// and result went through memory on every search.
[[gnu::always_inline]] inline std::optional<std::size_t>
find_row(const CompileState& state, PackedCall written, std::optional<std::uint8_t> route) {
    const std::uint8_t ssid = search_ssid(written);
    for (std::uint32_t rows =
             state.link_index.rows_with(call_characters(written), usable_rows(state));
         rows != 0; rows &= rows - 1) {
        const auto row = static_cast<std::size_t>(std::countr_zero(rows));
        const LinkEntry entry = state.current_block.link(row);
        if (!ssids_differ(entry.call()[kCallSsidByte], ssid) &&
            (!route || entry.route() == *route)) {
            return row;
        }
    }
    return std::nullopt;
}

// The first free row, counting from row 0.
std::optional<std::size_t> first_free_row(const CompileState& state) {
    const std::uint32_t free_rows = state.link_index.free_rows(usable_rows(state));
    if (free_rows == 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::countr_zero(free_rows));
}

// The way to the neighbour: a station of the table if the way names one (even
// when it also reads as a port number), otherwise a port 0 to 15. A number
// too large for the port range is never a port, however it would wrap. Moves
// way behind the call characters, which a port's digits are as well.
std::optional<std::uint8_t> way_route(const CompileState& state, const char*& way) {
    if (*way == '\0') {
        return std::nullopt;
    }
    const char* const word = way;
    const ReadCall station = read_call(word);
    way = station.end;
    if (const std::optional<std::size_t> via = find_row(state, station.field, std::nullopt)) {
        return static_cast<std::uint8_t>(kRouteViaRow + *via);
    }
    if (is_digit(*word)) {
        const std::int64_t port = read_exact_number(word);
        if (port <= kLastChannel) { // a port is a channel
            return static_cast<std::uint8_t>(port);
        }
    }
    return std::nullopt;
}

// The node must not list itself as a neighbour unless an SSID tells the two apart.
bool is_own_call_without_ssid(ConfigBlock block, PackedCall call) {
    return ssid_byte(call) == 0 && call == call_characters(load_call(block.mycall()));
}

bool is_comment_start(char c) {
    return c == '*' || c == ';';
}

// The code of the parameter argument at text: 0 when there is none. An
// unknown character is reported and also gives 0.
std::uint8_t link_param_code(CompileState& state, const char* text) {
    const std::uint8_t code = link_param_codes[static_cast<unsigned char>(*text)];
    if (code == 0 && *text != '\0' && !is_comment_start(*text)) [[unlikely]] {
        line_error_char(state, text, "unknown link parameter");
    }
    return code;
}

// The way, the call and the parameter of a line about to be written.
[[gnu::cold]] void check_link_strictly(CompileState& state, const char* way, std::uint8_t route,
                                       const char* call_at, const char* after_call,
                                       const char* parameter) {
    if (route < kRouteViaRow) {
        strict_number_tail(state, way);
    }
    if (!is_call_character(*call_at)) {
        strict_report(state, StrictRuleId::no_call, call_at, nullptr,
                      strict_text(StrictRuleId::no_call, quoted_word(call_at).c_str()));
    } else {
        strict_call(state, call_at, after_call, true);
    }
    strict_link_parameter(state, parameter);
}

} // namespace

void links_command(CompileState& state, const char* line) {
    state.link_index.follow(state.current_block);
    skip_word_short_blanks(line);
    const char* const way = line;
    const std::optional<std::uint8_t> route = way_route(state, line);
    // The solomaster has no port 0.
    if (!route || (*route == 0 && solo_image_current(state))) {
        line_error_at(state, *way == '\0' ? nullptr : way, "can't link");
        return;
    }
    skip_word_short_blanks(line);
    if (*line == '\0' || is_comment_start(*line)) {
        syntax_error_at(state, line);
        return;
    }
    const char* const call_at = line;
    const ReadCall read = read_call(line);
    const PackedCall call = read.field;
    line = read.end;
    const char* const after_call = line;
    const std::optional<std::size_t> found = find_row(state, call, route);
    const std::optional<std::size_t> row = found ? found : first_free_row(state);
    if (!row) {
        line_warning_at(state, call_at, "link table full");
        return;
    }
    if (is_own_call_without_ssid(state.current_block, call)) {
        line_error_at(state, call_at, "can't link without SSID");
        return;
    }
    skip_word_short_blanks(line);
    // The row is written even after an unknown parameter: later lines may
    // route via it, and the error keeps the file from being built anyway.
    const std::uint8_t code = link_param_code(state, line);
    if (strict_on(state)) [[unlikely]] {
        check_link_strictly(state, way, *route, call_at, after_call, line);
        CallField written;
        store_call(written, call);
        strict_link_row(state, call_at, written, *route, *row, found.has_value(), code);
    }
    const LinkEntry entry = state.current_block.link(*row);
    store_call(entry.call(), call);
    entry.set_route(*route);
    entry.set_link_param(code);
    // A row that was found holds the same call characters, which the index has already.
    if (!found) {
        state.link_index.enter(*row, call_characters(call));
    }
    state.written_by.link_row[*row] = state.physical_line;
}

} // namespace rezed
