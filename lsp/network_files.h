// Which files of a directory are the nodes of its network, as rezed-net takes a directory:
// names ending .PAR or .BIN in any case, in name order, and where X.PAR and X.BIN stand side
// by side (as rezed leaves them) X.PAR only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rezed::lsp {

// The names among names that stand for nodes, in name order.
std::vector<std::string> network_file_names(std::vector<std::string> names);

// Whether name ends .PAR or .BIN in any case, with a stem before it.
bool is_network_file_name(std::string_view name);

} // namespace rezed::lsp
