// What rezed-net reports: one finding per line in the form editors read,
// "PATH:LINE: kind: TEXT", and the summary after them.
#pragma once

#include "net/node.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rezed {

enum class FindingKind { error, warning, note };

// Where a finding points: a line of a parameter file, a row or a channel of
// an image, or the file as a whole.
struct Place {
    enum class Unit { file, line, row, channel };
    std::string path;
    std::size_t input = 0; // place of the file among those given
    Unit unit = Unit::file;
    std::int64_t number = 0;
    // The 1-based byte columns of a compiler's diagnostic on a line (0: none), for the records.
    std::int64_t column = 0;
    std::int64_t end_column = 0;
};

struct Finding {
    Place place;
    FindingKind kind;
    std::string text;
    std::string rule = {}; // the strict rule of a compiler's finding, or none
};

// The file as a whole.
Place file_place(const std::string& path, std::size_t input);
// The node's MYCALL line, or its file when the call came from the file name or an image.
Place call_place(const Node& node);
// The LINKS line that wrote the link, or its row in an image.
Place link_place(const Node& node, const NodeLink& link);
// The MODE line of the channel, or the channel of an image.
Place channel_place(const Node& node, std::size_t channel);
// The place as a reference inside another finding's text: "PATH:LINE", "PATH row N",
// "PATH channel N" or "PATH".
std::string place_reference(const Place& place);

// Every finding of a run and the figures of its summary.
class FindingList {
  public:
    void add(Place place, FindingKind kind, std::string text, std::string rule = {});
    bool has_errors() const { return counts_[0] > 0; }
    // Every finding, in the order added.
    const std::vector<Finding>& all() const { return findings_; }
    // The places among the files given of every error and warning.
    std::vector<std::size_t> inputs_with_faults() const;
    // Sorts by file (in the order given) and line, keeping the order of
    // findings at the same place, and writes one line each to out.
    void print(std::FILE* out);
    // The same order, each finding one JSON object a line:
    // {"type":"finding","file":...,"line"|"row"|"channel":N,"column":N,"end_column":N,
    //  "severity":"error"|"warning"|"note","text":...,"rule":...|null}
    void print_json(std::FILE* out);
    // "N nodes, N links; N errors, N warnings, N notes", and the nodes whose checks were skipped.
    std::string summary(std::size_t nodes, std::size_t links, std::size_t skipped) const;
    // The summary as a JSON line: {"type":"summary","nodes":N,"links":N,"errors":N,
    // "warnings":N,"notes":N,"skipped":N}
    std::string summary_json(std::size_t nodes, std::size_t links, std::size_t skipped) const;

  private:
    // By file (in the order given) and line, keeping the order at the same place.
    void sort();

    std::vector<Finding> findings_;
    std::size_t counts_[3] = {0, 0, 0};
};

// "1 error", "2 errors".
std::string counted(std::size_t count, const char* singular, const char* plural);

} // namespace rezed
