// A sink that keeps every diagnostic of a compile, its texts copied, and the summary: for
// whoever reads them after the compile (rezed-net's findings, the proof of a recovered file).
#pragma once

#include "compiler/diagnostic_sink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rezed {

class DiagnosticRecords : public DiagnosticSink {
  public:
    struct Record {
        Severity severity;
        std::string text;
        std::string note;
        std::string rule;
        std::int64_t counted_line;
        SourceRange range;
    };
    struct Summary {
        std::int64_t errors;
        std::int64_t warnings;
        std::int64_t lines;
        bool operator==(const Summary&) const = default;
    };

    void take(const Diagnostic& d) override {
        records.push_back({d.severity, std::string(d.text), std::string(d.note),
                           std::string(d.rule), d.counted_line, d.range});
    }
    void summary(std::int64_t errors, std::int64_t warnings, std::int64_t lines) override {
        summaries.push_back({errors, warnings, lines});
    }

    std::vector<Record> records;
    std::vector<Summary> summaries; // one once print_summary has run
};

} // namespace rezed
