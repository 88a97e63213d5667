/*
 * Picks the node files out of a list of names by their extension, ignoring case, and lets a .PAR
 * file stand for the .BIN file of the same stem.
 */
#include "lsp/network_files.h"

#include "platform/ascii.h"

#include <algorithm>
#include <set>

namespace rezed::lsp {

namespace {

constexpr std::size_t kExtensionSize = 4; // ".PAR", ".BIN"

std::string extension_of(std::string_view name) {
    return upper_cased_ascii(name.substr(name.size() - kExtensionSize));
}

std::string stem_of(std::string_view name) {
    return upper_cased_ascii(name.substr(0, name.size() - kExtensionSize));
}

} // namespace

bool is_network_file_name(std::string_view name) {
    if (name.size() <= kExtensionSize) {
        return false;
    }
    const std::string extension = extension_of(name);
    return extension == ".PAR" || extension == ".BIN";
}

std::vector<std::string> network_file_names(std::vector<std::string> names) {
    // Has to come first: extension_of and stem_of subtract 4 from the length and need a name at
    // least that long.
    std::erase_if(names, [](const std::string& name) { return !is_network_file_name(name); });
    std::sort(names.begin(), names.end());
    // The stems are collected in a pass of their own because A.BIN sorts before A.PAR. node.par
    // and NODE.BIN share the stem NODE, so NODE.BIN goes.
    std::set<std::string> parameter_stems;
    for (const std::string& name : names) {
        if (extension_of(name) == ".PAR") {
            parameter_stems.insert(stem_of(name));
        }
    }
    std::erase_if(names, [&](const std::string& name) {
        return extension_of(name) == ".BIN" && parameter_stems.contains(stem_of(name));
    });
    return names;
}

} // namespace rezed::lsp
