// Recovers a parameter file from a compiled configuration: the lines that,
// compiled again, give the same configuration block and ChannelModeTable.
#pragma once

#include "image/list_report.h"

#include <string>
#include <vector>

namespace rezed {

// The name a recovered file is compiled under when its file_name is empty.
inline constexpr const char* kAnyParameterFileName = "NODE.PAR";

struct RecoveredParameterFile {
    // The command lines, SOLO first (when the solomaster is in use) and END last.
    std::vector<std::string> lines;
    // Why these lines cannot give the configuration; empty when they do.
    std::vector<std::string> unreproducible;
    // The name the file must be compiled under when the node call comes from
    // the file's name (no MYCALL line can store it); empty for any name.
    std::string file_name;
};

// The parameter file for the configuration of source, with every reason why
// no parameter file gives it; lines without such a reason are compiled in
// memory and must give source back.
RecoveredParameterFile recover_parameter_file(const ListSource& source);

// The file as text: comment lines naming the source, the reasons, the lines.
std::string render_parameter_file(const RecoveredParameterFile& recovered,
                                  const std::vector<std::string>& comments);

} // namespace rezed
