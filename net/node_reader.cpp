/*
 * Turns a file's bytes into a Node, or into findings that say why there is none. read rejects what
 * is not a readable regular file and hands the bytes to read_bytes, which tries them as an image,
 * then turns away binary data, and compiles the rest as text. The compiles share one set of master
 * images, reset before each, so one reader must not compile two files at once. A text with errors
 * still gives a node, with compiled false.
 */
#include "net/node_reader.h"

#include "compiler/compile_state.h"
#include "compiler/diagnostic_records.h"
#include "compiler/line_compiler.h"
#include "compiler/strict_rules.h"
#include "image/binary_image_file.h"
#include "net/image_input.h"
#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/file_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace rezed {

namespace {

// How many of a failing file's diagnostics are shown; rezed shows them all.
constexpr std::size_t kDiagnosticsShown = 3;
constexpr char kCtrlZ = 0x1A;

// A NUL before the end of the text (a Ctrl-Z ends it) marks a file no operator wrote.
bool holds_binary(std::span<const std::uint8_t> bytes) {
    // Only bytes before the first Ctrl-Z count: 'A', 0x1A, 0 is text, while 'A', 0, 0x1A is
    // binary. Without a Ctrl-Z the search covers the whole file, and an empty file holds no NUL.
    const auto end = std::find(bytes.begin(), bytes.end(), kCtrlZ);
    return std::find(bytes.begin(), end, 0) != end;
}

// The name rezed takes the default call from: the last component, upper-cased.
std::string upper_base_name(const std::string& path) {
    return upper_cased_ascii(last_path_component(path));
}

// A compiler's diagnostic as a finding of the file, at its line and columns.
void add_diagnostic(const DiagnosticRecords::Record& record, const Node& node,
                    FindingList& findings) {
    Place place = file_place(node.path, node.input);
    place.unit = Place::Unit::line;
    place.number = record.range.line;
    place.column = record.range.column;
    place.end_column = record.range.end_column;
    findings.add(place,
                 record.severity == Severity::error ? FindingKind::error : FindingKind::warning,
                 record.text, record.rule);
}

void add_compile_failure(const CompileState& state, const DiagnosticRecords& diagnostics,
                         const Node& node, FindingList& findings) {
    std::string counts = counted(static_cast<std::size_t>(state.error_count), "error", "errors");
    if (state.warning_count > 0) {
        counts +=
            ", " + counted(static_cast<std::size_t>(state.warning_count), "warning", "warnings");
    }
    findings.add(file_place(node.path, node.input), FindingKind::error,
                 "does not compile (" + counts + "); the first follow, 'rezed " + node.path +
                     "' shows all");
    // Counts only records without a rule, as && leaves shown alone for the others: of a plain, a
    // strict and three more plain records, the first, third and fourth are added. Warnings use up
    // places too.
    std::size_t shown = 0;
    for (const DiagnosticRecords::Record& record : diagnostics.records) {
        // The strict rules' findings are all shown, below.
        if (record.rule.empty() && shown++ < kDiagnosticsShown) {
            add_diagnostic(record, node, findings);
        }
    }
}

// Every finding of the strict rules; the call from the file name is noted by rezed-net itself.
void add_strict_findings(const DiagnosticRecords& diagnostics, const Node& node,
                         FindingList& findings) {
    for (const DiagnosticRecords::Record& record : diagnostics.records) {
        if (!record.rule.empty() &&
            record.rule != strict_rule(StrictRuleId::call_from_file_name).name) {
            add_diagnostic(record, node, findings);
        }
    }
}

} // namespace

NodeReader::NodeReader() : images_(std::make_unique<MasterImages>()) {
    // The programs are copied once; each compile puts back only what compiling changes.
    init_master_images(*images_, "");
}

std::optional<Node> NodeReader::compile(const std::string& path, std::size_t input,
                                        const std::string& text, FindingList& findings) {
    Node node;
    node.path = path;
    node.input = input;
    const std::string name = upper_base_name(path);
    // Declared before state, which is given a pointer to it as its sink, so that it outlives
    // state.
    DiagnosticRecords diagnostics;
    CompileState state(*images_, reinit_master_images(*images_, name.c_str()), nullptr);
    state.sink = &diagnostics;
    state.strict = strict_;
    compile_text(state, text);

    // Must come before the line numbers are filled in: it sets link_count and each link's row,
    // which the loop over the links looks up, and resets each link's line to 0.
    take_block(node, state.current_block, solo_image_current(state));
    node.compiled = state.error_count == 0;
    node.mycall_line = state.written_by.mycall;
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        node.channels[ch].line = state.written_by.channel[ch];
    }
    // written_by.link_row is indexed by table row, not by place in links, hence links[i].row: if
    // links[1] is row 2, its line is link_row[2].
    for (std::size_t i = 0; i < node.link_count; ++i) {
        node.links[i].line = state.written_by.link_row[node.links[i].row];
    }
    add_strict_findings(diagnostics, node, findings);
    if (!node.compiled) {
        add_compile_failure(state, diagnostics, node, findings);
    } else if (node.mycall_line == 0) {
        findings.add(file_place(path, input), FindingKind::note,
                     "no MYCALL line: the node is " + node_name(node) + ", from the file name");
    }
    return node;
}

std::nullopt_t NodeReader::unread(const Place& file, const std::string& why,
                                  FindingList& findings) {
    // Files that read_bytes turns away are not counted here, since their bytes were read.
    ++unread_;
    findings.add(file, FindingKind::error, why);
    return std::nullopt;
}

std::optional<Node> NodeReader::read(const std::string& path, std::size_t input,
                                     FindingList& findings) {
    const Place file = file_place(path, input);
    // stat follows symbolic links, so a link to a regular file is accepted. Directories and
    // special files such as pipes are turned away before the file is opened, as opening a pipe may
    // wait for a writer.
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return unread(file, std::string("cannot read: ") + std::strerror(errno), findings);
    }
    if (S_ISDIR(status.st_mode)) {
        return unread(file, "a directory, not a parameter file or an image", findings);
    }
    if (!S_ISREG(status.st_mode)) {
        return unread(file, "not a regular file", findings);
    }
    // Read once, whole: an image or a parameter file of any length.
    const std::optional<FileView> contents = FileView::of_path(path.c_str());
    if (!contents) {
        return unread(file, std::string("cannot read: ") + std::strerror(errno), findings);
    }
    return read_bytes(path, input, contents->bytes(), findings);
}

std::optional<Node> NodeReader::read_bytes(const std::string& path, std::size_t input,
                                           std::span<const std::uint8_t> bytes,
                                           FindingList& findings) {
    // Holds why the bytes are no image: the size reason stays unless the size fits, when
    // image_fault's answer replaces it. An empty answer returns the node below, so past that block
    // there is always a value to dereference.
    std::optional<std::string> not_an_image = "not 65,536 bytes";
    if (bytes.size() == kBinaryImageSize) {
        auto image = std::make_unique<BinaryImage>();
        std::copy(bytes.begin(), bytes.end(), image->begin());
        not_an_image = image_fault(*image);
        if (!not_an_image) {
            Node node;
            node.path = path;
            node.input = input;
            node.source = NodeSource::image;
            node.compiled = true;
            take_image(node, *image);
            return node;
        }
    }
    // A file of the image's size that image_fault rejects still gets here, and is compiled as text
    // when it has no NUL before a Ctrl-Z.
    if (holds_binary(bytes)) {
        findings.add(file_place(path, input), FindingKind::error,
                     "neither a parameter file (it holds NUL bytes) nor an image (" +
                         *not_an_image + ")");
        return std::nullopt;
    }
    return compile(path, input, std::string(bytes.begin(), bytes.end()), findings);
}

} // namespace rezed
