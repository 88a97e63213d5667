/*
 * Collects what the checks find, each with the place it points at, and writes it out as plain
 * lines or JSON records. Places are built from a node by functions that look at whether it came
 * from an image or a parameter file, then stored by add, which also counts the finding under its
 * kind. Both printing functions sort the list first and so change its order, while the summaries
 * use only the counts and the figures passed in, and can be taken before or after.
 */
#include "net/findings.h"

#include "platform/json_text.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cinttypes>

namespace rezed {

namespace {

const char* kind_word(FindingKind kind) {
    switch (kind) {
    case FindingKind::error:
        return "error";
    case FindingKind::warning:
        return "warning";
    case FindingKind::note:
        return "note";
    }
    return "note";
}

// A line number of zero or less means that no line is known, and the place stays the whole file: a
// node with mycall_line 0 is reported as PATH alone. Rows and channels keep a zero, because
// channel 0 is a real channel of an image.
Place numbered(const Node& node, Place::Unit unit, std::int64_t number) {
    Place place = file_place(node.path, node.input);
    if (number > 0 || unit == Place::Unit::row || unit == Place::Unit::channel) {
        place.unit = unit;
        place.number = number;
    }
    return place;
}

// The text between the path and the kind: ":12", " row 3" or nothing.
std::string place_suffix(const Place& place) {
    switch (place.unit) {
    case Place::Unit::line:
        return format_text(":%" PRId64, place.number);
    case Place::Unit::row:
        return format_text(": row %" PRId64, place.number);
    case Place::Unit::channel:
        return format_text(": channel %" PRId64, place.number);
    case Place::Unit::file:
        break;
    }
    return "";
}

} // namespace

Place file_place(const std::string& path, std::size_t input) {
    return Place{path, input, Place::Unit::file, 0};
}

Place call_place(const Node& node) {
    return numbered(node, Place::Unit::line, node.mycall_line);
}

Place link_place(const Node& node, const NodeLink& link) {
    if (node.source == NodeSource::image) {
        return numbered(node, Place::Unit::row, link.row);
    }
    return numbered(node, Place::Unit::line, link.line);
}

Place channel_place(const Node& node, std::size_t channel) {
    if (node.source == NodeSource::image) {
        return numbered(node, Place::Unit::channel, static_cast<std::int64_t>(channel));
    }
    // Here channel indexes the node's channels unchecked, so it must be below their count; the
    // image branch uses it only as a number.
    return numbered(node, Place::Unit::line, node.channels[channel].line);
}

// Only the line form matches the start of a printed finding. Row 3 of A.BIN reads "A.BIN row 3"
// here, without the colon that place_suffix puts after the path.
std::string place_reference(const Place& place) {
    switch (place.unit) {
    case Place::Unit::line:
        return place.path + place_suffix(place);
    case Place::Unit::row:
        return format_text("%s row %" PRId64, place.path.c_str(), place.number);
    case Place::Unit::channel:
        return format_text("%s channel %" PRId64, place.path.c_str(), place.number);
    case Place::Unit::file:
        break;
    }
    return place.path;
}

void FindingList::add(Place place, FindingKind kind, std::string text, std::string rule) {
    // The kind's value is the index: errors count in 0, warnings in 1, notes in 2. has_errors and
    // both summaries rely on that order, so the enumerators cannot be reordered alone.
    ++counts_[static_cast<int>(kind)];
    findings_.push_back(Finding{std::move(place), kind, std::move(text), std::move(rule)});
}

namespace {

// A finding's text can carry bytes of a damaged image (a call read back); a terminal could take
// DEL or a byte from 0x80 up for the start of a command, so such bytes show as '?', as the graph
// shows them. The texts themselves are plain ASCII.
std::string shown_text(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Line feeds and tabs fall below 0x20 and become '?' too, so a text cannot break its
        // finding into two lines.
        if (byte < 0x20 || byte >= 0x7F) {
            c = '?';
        }
    }
    return text;
}

} // namespace

std::vector<std::size_t> FindingList::inputs_with_faults() const {
    std::vector<std::size_t> inputs;
    for (const Finding& f : findings_) {
        if (f.kind != FindingKind::note) {
            // An input with three faults appears three times; fault_nodes only sets flags from the
            // list, so repeats make no difference there.
            inputs.push_back(f.place.input);
        }
    }
    return inputs;
}

void FindingList::sort() {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        if (a.place.input != b.place.input) {
            return a.place.input < b.place.input;
        }
        return a.place.number < b.place.number;
    });
}

void FindingList::print_json(std::FILE* out) {
    sort();
    for (const Finding& f : findings_) {
        std::string line = "{\"type\":\"finding\"," + json_file_members(f.place.path);
        switch (f.place.unit) {
        case Place::Unit::line:
            line += ",\"line\":" + std::to_string(f.place.number);
            break;
        case Place::Unit::row:
            line += ",\"row\":" + std::to_string(f.place.number);
            break;
        case Place::Unit::channel:
            line += ",\"channel\":" + std::to_string(f.place.number);
            break;
        case Place::Unit::file:
            break;
        }
        if (f.place.column > 0) {
            line += ",\"column\":" + std::to_string(f.place.column) +
                    ",\"end_column\":" + std::to_string(f.place.end_column);
        }
        // json_string supplies the quotes itself, which lets an empty rule appear as a bare null.
        line += std::string(",\"severity\":\"") + kind_word(f.kind) +
                "\",\"text\":" + json_string(f.text) +
                ",\"rule\":" + (f.rule.empty() ? "null" : json_string(f.rule)) + "}\n";
        std::fputs(line.c_str(), out);
    }
}

std::string FindingList::summary_json(std::size_t nodes, std::size_t links,
                                      std::size_t skipped) const {
    return "{\"type\":\"summary\",\"nodes\":" + std::to_string(nodes) +
           ",\"links\":" + std::to_string(links) + ",\"errors\":" + std::to_string(counts_[0]) +
           ",\"warnings\":" + std::to_string(counts_[1]) +
           ",\"notes\":" + std::to_string(counts_[2]) + ",\"skipped\":" + std::to_string(skipped) +
           "}\n";
}

void FindingList::print(std::FILE* out) {
    sort();
    for (const Finding& f : findings_) {
        std::fprintf(out, "%s%s: %s: %s\n", f.place.path.c_str(), place_suffix(f.place).c_str(),
                     kind_word(f.kind), shown_text(f.text).c_str());
    }
}

std::string counted(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// No line feed ends this text, unlike that of summary_json, so the caller adds it.
std::string FindingList::summary(std::size_t nodes, std::size_t links, std::size_t skipped) const {
    std::string text =
        "rezed-net: " + counted(nodes, "node", "nodes") + ", " + counted(links, "link", "links") +
        "; " + counted(counts_[0], "error", "errors") + ", " +
        counted(counts_[1], "warning", "warnings") + ", " + counted(counts_[2], "note", "notes");
    if (skipped > 0) {
        text += "; checks skipped for " +
                counted(skipped, "node that does not compile", "nodes that do not compile");
    }
    return text;
}

} // namespace rezed
