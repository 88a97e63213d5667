#include "inspect/link_table_lines.h"

#include "image/call_words.h"
#include "image/config_limits.h"
#include "image/link_params.h"
#include "platform/text_format.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace rezed {

namespace {

constexpr std::size_t kNoRow = kLinkRowCount;

bool same_call_characters(ConstCallFieldRef a, ConstCallFieldRef b) {
    return std::equal(a.begin(), a.begin() + kCallCharacters, b.begin());
}

// The link table as LINKS builds it, line by line: the rows taken so far.
struct LinkRowModel {
    CallField call;
    std::uint8_t route;
};

// LINKS searches with a call written without suffix as SSID 0.
CallField search_form(const std::string& word) {
    CallField call;
    parse_call(word.c_str(), call);
    if (call[kCallSsidByte] == 0) {
        call[kCallSsidByte] = kSsidByteBase;
    }
    return call;
}

std::size_t first_match(const std::vector<LinkRowModel>& rows, const CallField& search) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!call_differs(search, rows[row].call)) {
            return row;
        }
    }
    return kNoRow;
}

// A way word that LINKS reads as route, given the rows taken so far: for a
// port, a number that names no station of the table (a station's call wins);
// for a via route, a call whose first match is that row.
std::optional<std::string> way_word(const std::vector<LinkRowModel>& rows, std::uint8_t route) {
    std::vector<std::string> candidates;
    if ((route & kRouteViaRow) == 0) {
        // Leading zeros change the call the way reads as, not the port.
        for (std::size_t zeros = 0; zeros <= kCallCharacters; ++zeros) {
            candidates.push_back(std::string(zeros, '0') + std::to_string(route));
        }
    } else {
        const LinkRowModel& via = rows[route & ~kRouteViaRow];
        const std::string characters = call_characters(via.call).value_or("");
        if (!characters.empty()) {
            candidates.push_back(characters);
        }
        for (int ssid = 0; ssid <= kMaxSsid; ++ssid) {
            candidates.push_back(characters + format_text("-%d", ssid));
        }
    }
    const std::size_t wanted = (route & kRouteViaRow) != 0 ? (route & ~kRouteViaRow) : kNoRow;
    for (const std::string& word : candidates) {
        if (first_match(rows, search_form(word)) == wanted) {
            return word;
        }
    }
    return std::nullopt;
}

struct LinkPlan {
    CallField call;
    std::uint8_t route;
    std::uint8_t link_param;
};

// Why no LINKS line enters this row at index row after the rows before it; "" when one does.
std::string link_row_fault(const std::vector<LinkPlan>& plans, std::size_t row, bool solo,
                           ConstCallFieldRef node_call) {
    const LinkPlan& plan = plans[row];
    if (!call_word(plan.call)) {
        return format_text("link row %zu: call %s that no LINKS line stores", row,
                           shown_call(plan.call).c_str());
    }
    const std::size_t via = plan.route & ~kRouteViaRow;
    const bool via_route = (plan.route & kRouteViaRow) != 0;
    if (via_route ? via >= row : plan.route >= kChannelCount || (solo && plan.route == 0)) {
        return format_text("link row %zu: route 0x%02X; LINKS routes to a port %d to %d or via "
                           "an earlier row",
                           row, plan.route, solo ? 1 : 0, kLastChannel);
    }
    if (plan.link_param != 0 && find_link_param_by_code(plan.link_param) == nullptr) {
        return format_text("link row %zu: link_param 0x%02X that no character gives", row,
                           plan.link_param);
    }
    if (plan.call[kCallSsidByte] == 0 && same_call_characters(plan.call, node_call)) {
        return format_text("link row %zu: the node's own call without SSID, which LINKS refuses",
                           row);
    }
    return "";
}

// A row that ends without SSID, while a later row on the same route holds the
// same call with an SSID, is entered as -0 first: written bare at once it would
// take that later line as an update.
bool enter_as_ssid_zero_first(const std::vector<LinkPlan>& plans, std::size_t row) {
    const LinkPlan& plan = plans[row];
    if (plan.call[kCallSsidByte] != 0) {
        return false;
    }
    for (std::size_t later = row + 1; later < plans.size(); ++later) {
        const LinkPlan& other = plans[later];
        const std::uint8_t ssid = other.call[kCallSsidByte];
        if (other.route == plan.route && ssid != 0 && ssid != kSsidByteBase &&
            same_call_characters(plan.call, other.call)) {
            return true;
        }
    }
    return false;
}

// Writes the LINKS line that gives plan with call_text, and keeps the model in step.
bool add_link_line(const LinkPlan& plan, const std::string& call_text, std::size_t row,
                   std::vector<LinkRowModel>& rows, RecoveredParameterFile& out) {
    const std::optional<std::string> way = way_word(rows, plan.route);
    if (!way) {
        out.unreproducible.push_back(
            format_text("link row %zu: no way word reaches route 0x%02X past the rows "
                        "before it",
                        row, plan.route));
        return false;
    }
    std::string line = "LINKS " + *way + " " + call_text;
    if (const LinkParam* parameter = find_link_param_by_code(plan.link_param)) {
        line += ' ';
        line += parameter->character;
    }
    out.lines.push_back(std::move(line));
    CallField written;
    parse_call(call_text.c_str(), written);
    if (row == rows.size()) {
        rows.push_back({written, plan.route});
    } else {
        rows[row].call = written;
    }
    return true;
}

std::vector<LinkPlan> used_link_rows(const ConfigBlock& block, bool solo,
                                     RecoveredParameterFile& out) {
    std::vector<LinkPlan> plans;
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.link(row);
        if (entry.is_free()) {
            continue;
        }
        if (row != plans.size()) {
            out.unreproducible.push_back(
                format_text("link row %zu in use after free row %zu; LINKS fills the "
                            "rows from row 0",
                            row, plans.size()));
            break;
        }
        if (!solo && row >= kNormalLinkRows) {
            out.unreproducible.push_back("link row 19 in use, which the NormalImage has not");
            break;
        }
        LinkPlan plan;
        std::copy(entry.call().begin(), entry.call().end(), plan.call.begin());
        plan.route = entry.route();
        plan.link_param = entry.link_param();
        plans.push_back(plan);
    }
    return plans;
}

} // namespace

void recover_link_lines(const ConfigBlock& block, bool solo, ConstCallFieldRef node_call,
                        RecoveredParameterFile& out) {
    const std::vector<LinkPlan> plans = used_link_rows(block, solo, out);
    std::vector<LinkRowModel> rows;
    std::vector<std::size_t> bare_later;
    for (std::size_t row = 0; row < plans.size(); ++row) {
        const std::string fault = link_row_fault(plans, row, solo, node_call);
        if (!fault.empty()) {
            out.unreproducible.push_back(fault);
            return;
        }
        std::string word = *call_word(plans[row].call);
        if (enter_as_ssid_zero_first(plans, row)) {
            word = call_characters(plans[row].call).value_or("") + "-0";
            bare_later.push_back(row);
        }
        if (!add_link_line(plans[row], word, row, rows, out)) {
            return;
        }
    }
    for (std::size_t row : bare_later) {
        if (!add_link_line(plans[row], *call_word(plans[row].call), row, rows, out)) {
            return;
        }
    }
}

bool links_hold_own_call(const ConfigBlock& block) {
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        const LinkEntry entry = block.link(row);
        if (!entry.is_free() && entry.call()[kCallSsidByte] == 0 &&
            same_call_characters(entry.call(), block.mycall())) {
            return true;
        }
    }
    return false;
}

} // namespace rezed
