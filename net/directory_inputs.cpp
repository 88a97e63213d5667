/*
 * Turns command line arguments into a list of input files, replacing each directory by its node
 * files. expand_inputs passes other arguments on as they are and calls node_files_in for
 * directories, which filters by extension, sorts, and then drops images that have a parameter file
 * beside them.
 */
#include "net/directory_inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace rezed {

namespace {

constexpr std::size_t kExtensionLength = 4; // ".PAR", ".BIN"

// Changes ASCII letters only, whatever the locale, so other bytes of a name stay as they are.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The name must be longer than the extension: "a.par" gives ".PAR", while a file named just ".PAR"
// gives "" and is no node file.
std::string extension_of(const std::string& name) {
    return name.size() > kExtensionLength ? upper(name.substr(name.size() - kExtensionLength))
                                          : std::string();
}

// Only for names whose extension was recognised; on a name shorter than four bytes the subtraction
// would wrap.
std::string stem_of(const std::string& name) {
    return upper(name.substr(0, name.size() - kExtensionLength));
}

bool is_directory(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool names_node_file(const std::string& name) {
    const std::string extension = extension_of(name);
    return extension == ".PAR" || extension == ".BIN";
}

std::optional<std::vector<std::string>> node_files_in(const std::string& directory) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only an error sets errno, so it is
    // cleared first.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        // A directory in it is no node, whatever its name; the tree is not searched.
        if (names_node_file(entry->d_name) &&
            !(entry->d_type == DT_DIR ||
              (entry->d_type == DT_UNKNOWN && is_directory(directory + "/" + entry->d_name)))) {
            names.emplace_back(entry->d_name);
        }
    }
    if (errno != 0) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    // The parameter files' stems, to leave out the images rezed compiled from them.
    std::vector<std::string> parameter_stems;
    for (const std::string& name : names) {
        if (extension_of(name) == ".PAR") {
            parameter_stems.push_back(stem_of(name));
        }
    }
    // The order of names does not carry over to the stems: "C.PAR" sorts before "b.PAR", but "B"
    // before "C". binary_search needs the stems themselves sorted.
    std::sort(parameter_stems.begin(), parameter_stems.end());
    // The stems are in upper case, so "x.bin" is dropped beside "X.PAR". The extension is tested
    // first, which keeps the parameter files.
    std::erase_if(names, [&](const std::string& name) {
        return extension_of(name) == ".BIN" &&
               std::binary_search(parameter_stems.begin(), parameter_stems.end(), stem_of(name));
    });
    return names;
}

std::vector<std::string> expand_inputs(const std::vector<std::string>& arguments,
                                       FindingList& findings) {
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        // A path that does not exist is no directory either, so it stays in the list as a file.
        if (!is_directory(argument)) {
            files.push_back(argument);
            continue;
        }
        const std::optional<std::vector<std::string>> names = node_files_in(argument);
        // Its findings stand where its files would.
        const Place place = file_place(argument, files.size());
        if (!names) {
            findings.add(place, FindingKind::error,
                         std::string("cannot read the directory: ") + std::strerror(errno));
            continue;
        }
        if (names->empty()) {
            findings.add(place, FindingKind::warning,
                         "a directory without parameter files (.PAR) or images (.BIN)");
        }
        const std::string prefix = argument.ends_with('/') ? argument : argument + "/";
        for (const std::string& name : *names) {
            files.push_back(prefix + name);
        }
    }
    return files;
}

} // namespace rezed
