/*
 * Joins two sources into one Diagnostic array: what compile_diagnostics finds in the text, then
 * the network's findings whose path is the document's. Both go through diagnostic, which converts
 * byte columns by the lines of the same text, and through the overload of severity_of for their
 * kind. Nothing is kept between calls.
 */
#include "lsp/publish_diagnostics.h"

#include "lsp/compiler_diagnostics.h"
#include "lsp/text_positions.h"

#include <algorithm>

namespace rezed::lsp {

namespace {

// The protocol's DiagnosticSeverity.
constexpr int kError = 1;
constexpr int kWarning = 2;
constexpr int kInformation = 3;
constexpr int kHint = 4;

Json diagnostic(const TextLines& lines, const ByteRange& range, int severity, const char* source,
                const std::string& text) {
    return {{"range", range_json(lines, range)},
            {"severity", severity},
            {"source", source},
            {"message", text}};
}

int severity_of(DiagnosticKind kind, bool strict_as_hints) {
    switch (kind) {
    case DiagnosticKind::error:
        return kError;
    case DiagnosticKind::warning:
        return kWarning;
    case DiagnosticKind::strict_warning:
        return strict_as_hints ? kHint : kWarning;
    }
    // Reached only by a value outside the enumerators, which is then shown as an error rather than
    // hidden.
    return kError;
}

int severity_of(FindingKind kind) {
    switch (kind) {
    case FindingKind::error:
        return kError;
    case FindingKind::warning:
        return kWarning;
    case FindingKind::note:
        return kInformation;
    }
    return kError;
}

} // namespace

Json document_diagnostics(std::string_view text, const std::string& path, const std::string& uri,
                          const NetworkView* network, bool strict_as_hints) {
    const TextLines lines(text);
    Json diagnostics = Json::array();
    for (const CompilerDiagnostic& found : compile_diagnostics(text, path)) {
        // The line after the last, where the checks after the last line stand, exists for the
        // editor only when the file ends with a line feed.
        const std::size_t line = std::min(found.line, lines.count() - 1);
        Json shown = diagnostic(lines, {line, found.column_begin, found.column_end},
                                severity_of(found.kind, strict_as_hints), "rezed", found.text);
        if (!found.rule.empty()) {
            shown["code"] = found.rule;
        }
        if (!found.note.empty()) {
            // The note takes the range already built in shown, so it has to be filled in before
            // shown is moved from at the end of the loop.
            shown["relatedInformation"] = Json::array(
                {{{"location", {{"uri", uri}, {"range", shown["range"]}}}, {"message", found.note}}});
        }
        diagnostics.push_back(std::move(shown));
    }
    if (network == nullptr) {
        return diagnostics;
    }
    for (const Finding& finding : network->findings) {
        // The paths are compared as strings, so path must be spelled the way the findings spell
        // it.
        if (finding.place.path != path) {
            continue;
        }
        // A finding of a line covers it whole; one of the file, its start.
        ByteRange range{0, 0, 0};
        if (finding.place.unit == Place::Unit::line && finding.place.number > 0) {
            range = {static_cast<std::size_t>(finding.place.number - 1), 0, kWholeLine};
        }
        diagnostics.push_back(
            diagnostic(lines, range, severity_of(finding.kind), "rezed-net", finding.text));
    }
    return diagnostics;
}

} // namespace rezed::lsp
