// Proof of a recovered parameter file: it is compiled in memory, as rezed
// compiles it, and what it gives is compared with what it was recovered from.
#pragma once

#include "image/binary_image.h"
#include "image/list_report.h"
#include "inspect/parameter_file_writer.h"

#include <string>
#include <vector>

namespace rezed {

// Compiles recovered under its file_name (or NODE.PAR) and compares the master
// variant, the configuration block and the ChannelModeTable with source: ""
// when they agree, otherwise the first thing that differs.
std::string compare_recovered_configuration(const RecoveredParameterFile& recovered,
                                            const ListSource& source);

// Compiles recovered the same way and assembles the binary this build writes
// from it: "" when that equals image byte for byte, otherwise where the first
// difference lies.
std::string compare_recovered_image(const RecoveredParameterFile& recovered,
                                    const BinaryImage& image);

// Compiles recovered the same way with the strict rules: each place where the node gets other
// than a recovered line says, or where words of it are ignored, as "line N: TEXT".
std::vector<std::string> strict_findings_of_recovered(const RecoveredParameterFile& recovered);

} // namespace rezed
