#include "image/dump_reader.h"

#include "image/dump_lines.h"
#include "platform/text_format.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace rezed {

namespace {

constexpr char kCtrlZ = '\x1A';

// The stretches of the image given so far, none overlapping another: first address -> the last
// one and the line that gave them. A dump has a few thousand records, so a lookup among them
// costs less than keeping a line for each of the 65,536 addresses.
struct Given {
    std::size_t last;
    std::size_t line;
};
using Owners = std::map<std::size_t, Given>;

class FaultList {
public:
    explicit FaultList(std::vector<CheckFinding>& findings) : findings_(findings) {}

    void add(std::size_t line, std::string expected, std::string found) {
        add_region(format_text("line %zu", line), std::move(expected), std::move(found));
    }
    void add_region(std::string region, std::string expected, std::string found) {
        if (++count_ > kMaxListedDumpFaults) {
            return;
        }
        findings_.push_back({CheckId::dump, CheckStatus::failed, std::move(region),
                             std::move(expected), std::move(found)});
    }
    std::size_t count() const { return count_; }
    // Names the faults left out of the list.
    void close() {
        if (count_ > kMaxListedDumpFaults) {
            findings_.push_back({CheckId::dump, CheckStatus::failed, "further lines",
                                 "no more faults",
                                 format_text("%zu more", count_ - kMaxListedDumpFaults)});
        }
    }

private:
    std::vector<CheckFinding>& findings_;
    std::size_t count_ = 0;
};

// What reading has seen so far.
struct Reading {
    std::size_t data_records = 0;
    std::size_t end_line = 0; // the end record's line, 0 while none
    std::size_t last_line = 0;
};

// Places one data record into image, or names why it cannot go there.
void place_data(const DecodedLine& record, std::size_t line, BinaryImage& image, Owners& owners,
                FaultList& faults) {
    if (record.data.empty()) {
        return;
    }
    const std::uint64_t first = record.address;
    const std::uint64_t last = first + record.data.size() - 1;
    if (last >= kBinaryImageSize) {
        faults.add(line, "addresses 0x0000 to 0xFFFF",
                   format_text("0x%04llX-0x%04llX", static_cast<unsigned long long>(first),
                               static_cast<unsigned long long>(last)));
        return;
    }
    // The stretch given before that overlaps this record first, by address: the one before it
    // when that reaches into it, else the first after it that starts inside it.
    const auto after = owners.upper_bound(static_cast<std::size_t>(first));
    const auto before = after == owners.begin() ? owners.end() : std::prev(after);
    std::optional<std::pair<std::size_t, std::size_t>> overlap; // address, line
    if (before != owners.end() && before->second.last >= first) {
        overlap = {static_cast<std::size_t>(first), before->second.line};
    } else if (after != owners.end() && after->first <= last) {
        overlap = {after->first, after->second.line};
    }
    if (overlap) {
        faults.add(line, "each address given once",
                   format_text("0x%04zX-0x%04llX, given on line %zu already", overlap->first,
                               static_cast<unsigned long long>(last), overlap->second));
        return;
    }
    std::copy(record.data.begin(), record.data.end(),
              image.begin() + static_cast<std::ptrdiff_t>(first));
    owners.emplace_hint(after, static_cast<std::size_t>(first),
                        Given{static_cast<std::size_t>(last), line});
}

// Takes one decoded line; after the end record only blank lines may follow.
void take_line(const DecodedLine& record, std::size_t line, Reading& reading,
               BinaryImage& image, Owners& owners, FaultList& faults) {
    if (reading.end_line != 0) {
        faults.add(line, "nothing after the end record",
                   format_text("a line after the end record of line %zu", reading.end_line));
        return;
    }
    switch (record.kind) {
    case RecordKind::fault:
        reading.data_records += record.counted ? 1 : 0;
        faults.add(line, record.expected, record.found);
        break;
    case RecordKind::data:
        ++reading.data_records;
        place_data(record, line, image, owners, faults);
        break;
    case RecordKind::count:
        if (record.address != reading.data_records) {
            faults.add(line, format_text("a record count of %zu", reading.data_records),
                       format_text("%llu", static_cast<unsigned long long>(record.address)));
        }
        break;
    case RecordKind::end:
        reading.end_line = line;
        break;
    case RecordKind::ignored:
        break;
    }
}

// One stretch no record gave: a failure, or a note where fill stands in for it.
void close_gap(std::size_t first, std::size_t end, std::optional<std::uint8_t> fill,
               BinaryImage& image, std::vector<CheckFinding>& findings, FaultList& faults) {
    std::string region = format_text("gap at 0x%04zX-0x%04zX", first, end - 1);
    const std::string size = format_text("%zu byte%s without data", end - first,
                                         end - first == 1 ? "" : "s");
    if (fill) {
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(first),
                  image.begin() + static_cast<std::ptrdiff_t>(end), *fill);
        findings.push_back({CheckId::dump, CheckStatus::noted, std::move(region),
                            "data for every address",
                            size + format_text(", filled with 0x%02X", *fill)});
    } else {
        faults.add_region(std::move(region), "data for every address", size);
    }
}

// The addresses no record gave, between the stretches given and around them.
void close_gaps(const Owners& owners, std::optional<std::uint8_t> fill, BinaryImage& image,
                std::vector<CheckFinding>& findings, FaultList& faults) {
    std::size_t next = 0; // the first address not yet accounted for
    for (const auto& [first, given] : owners) {
        if (first > next) {
            close_gap(next, first, fill, image, findings, faults);
        }
        next = given.last + 1;
    }
    if (next < kBinaryImageSize) {
        close_gap(next, kBinaryImageSize, fill, image, findings, faults);
    }
}

// The next line of text from at, without its line end and trailing blanks.
std::string_view next_line(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::vector<CheckFinding> read_text_dump(std::string_view text, DumpFormat format,
                                         std::optional<std::uint8_t> fill, BinaryImage& image) {
    // DOS tools end a text with Ctrl-Z; what follows it is not part of the text.
    text = text.substr(0, std::min(text.find(kCtrlZ), text.size()));
    std::vector<CheckFinding> findings;
    FaultList faults(findings);
    Owners owners;
    Reading reading;
    IntelHexLines intel;
    SRecordLines motorola;
    std::size_t line_number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view line = next_line(text, at);
        ++line_number;
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        reading.last_line = line_number;
        const DecodedLine record =
            format == DumpFormat::intel_hex ? intel.decode(line) : motorola.decode(line);
        take_line(record, line_number, reading, image, owners, faults);
    }
    // Intel HEX ends with its end-of-file record: without one the dump may have been cut short.
    if (format == DumpFormat::intel_hex && reading.end_line == 0) {
        faults.add(line_number + 1, "an end-of-file record", "the end of the file");
    }
    close_gaps(owners, fill, image, findings, faults);
    faults.close();
    if (faults.count() == 0) {
        findings.insert(findings.begin(),
                        {CheckId::dump, CheckStatus::passed,
                         format_text("%s dump", dump_format_title(format)),
                         "data records covering 0x0000-0xFFFF once",
                         format_text("%zu data records on lines 1-%zu", reading.data_records,
                                     reading.last_line)});
    }
    return findings;
}

} // namespace rezed
