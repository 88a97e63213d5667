// A directory named on rezed-net's command line stands for the nodes in it.
#pragma once

#include "net/findings.h"

#include <optional>
#include <string>
#include <vector>

namespace rezed {

// Whether name ends in .PAR or .BIN, in any case: a parameter file or an image.
bool names_node_file(const std::string& name);

// The names in a directory that stand for its nodes, in name order (bytes
// compared): the parameter files and images (no directories, no subtree), where X.PAR and X.BIN
// stand side by side (as rezed leaves them) X.PAR only. nullopt when the directory cannot be read,
// with errno set.
std::optional<std::vector<std::string>> node_files_in(const std::string& directory);

// Each argument, or for a directory the paths of its node files; a directory
// that cannot be read (an error) or holds no node file (a warning) is a finding.
std::vector<std::string> expand_inputs(const std::vector<std::string>& arguments,
                                       FindingList& findings);

} // namespace rezed
