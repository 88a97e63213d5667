// Turns one file named on the command line into a node: a parameter file is
// compiled in memory by the same compiler as rezed's, an image is read by the
// image reader; anything else is a finding.
#pragma once

#include "compiler/compile_state.h"
#include "image/master_images.h"
#include "net/findings.h"
#include "net/node.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rezed {

class NodeReader {
  public:
    NodeReader();
    // The node of the file at path (the input-th given), or nullopt when it
    // holds none; what it says about the file goes to findings.
    std::optional<Node> read(const std::string& path, std::size_t input, FindingList& findings);
    // The node of a file's bytes, as read takes them once the file is read:
    // path names the file in findings and gives a parameter file its default call.
    std::optional<Node> read_bytes(const std::string& path, std::size_t input,
                                   std::span<const std::uint8_t> bytes, FindingList& findings);
    // Whether the parameter files are compiled with the strict rules, whose findings then join
    // the others.
    void set_strict(StrictLevel strict) { strict_ = strict; }
    // How many of the files read so far could not be read at all (missing, unreadable, no
    // regular file).
    std::size_t unread_count() const { return unread_; }

  private:
    // Counts a file that could not be read and says why; no node.
    std::nullopt_t unread(const Place& file, const std::string& why, FindingList& findings);
    // Compiles text under the file's base name, as rezed would compile that file.
    std::optional<Node> compile(const std::string& path, std::size_t input, const std::string& text,
                                FindingList& findings);

    // One set of master images for every compile: only the block is kept of each, and only the
    // blocks are put back for the next.
    std::unique_ptr<MasterImages> images_;
    std::size_t unread_ = 0;
    StrictLevel strict_ = StrictLevel::off;
};

} // namespace rezed
