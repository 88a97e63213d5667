/*
 * Decides which directory a document's network is and builds that network from files on disk and
 * open texts. network() takes each node file through node_file(), which reads a file again only
 * when its open text or stamp has changed, and gives copies of the nodes to check_network. The
 * cache lives as long as the Workspace, so its entries serve later calls too.
 */
#include "lsp/workspace.h"

#include "lsp/network_files.h"

#include <algorithm>

namespace rezed::lsp {

namespace {

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Expects a folder without trailing slashes, as set_folders stores them. The character after the
// prefix must be a slash: "/a/bc" starts with "/a/b" but has 'c' at index 4, so it lies outside.
// That index exists, since a directory that starts with the folder and differs from it is longer.
bool inside(const std::string& directory, const std::string& folder) {
    if (folder == "/") {
        return directory.starts_with("/");
    }
    return directory == folder ||
           (directory.starts_with(folder) && directory[folder.size()] == '/');
}

} // namespace

std::string parent_directory(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is returned.
    return path.substr(path.find_last_of('/') + 1);
}

void Workspace::set_folders(std::vector<std::string> folders) {
    folders_.clear();
    for (std::string& folder : folders) {
        if (!folder.empty()) {
            folders_.push_back(without_trailing_slashes(std::move(folder)));
        }
    }
}

void Workspace::change_folders(std::vector<std::string> added,
                               const std::vector<std::string>& removed) {
    // Removal comes first, so a folder in both lists stays. It compares without trailing slashes,
    // the form in which the folders are stored.
    for (const std::string& folder : removed) {
        std::erase(folders_, without_trailing_slashes(folder));
    }
    added.insert(added.begin(), folders_.begin(), folders_.end());
    set_folders(std::move(added));
}

std::optional<std::string> Workspace::network_directory(const std::string& path) const {
    if (files_ == nullptr || !is_network_file_name(last_component(path))) {
        return std::nullopt;
    }
    const std::string directory = parent_directory(path);
    for (const std::string& folder : folders_) {
        if (!directory.empty() && inside(directory, folder)) {
            return directory;
        }
    }
    return std::nullopt;
}

const NodeFile& Workspace::node_file(const std::string& path, std::size_t input,
                                     const OpenTexts& open) {
    // The open text goes before the disk; with neither text nor stamp the key stays empty. files_
    // is used unchecked here, so network() returns early when it is null.
    CacheKey key;
    if (const auto found = open.find(path); found != open.end()) {
        key = *found->second;
    } else if (const std::optional<FileStamp> stamp = files_->stamp(path)) {
        key = *stamp;
    }
    Cached& cached = cache_[path];
    // A new entry has an empty path, which tells it from a file already known to be gone: both
    // have the empty key.
    if (cached.file.path != path || cached.key != key) {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (const std::string* text = std::get_if<std::string>(&key)) {
            bytes.emplace(text->begin(), text->end());
        } else if (std::holds_alternative<FileStamp>(key)) {
            bytes = files_->read(path);
        }
        cached.key = std::move(key);
        cached.file = NodeFile{};
        cached.file.path = path;
        if (bytes) {
            // What reading the file finds (its errors, a call from its name) its document's
            // diagnostics show already.
            FindingList read;
            cached.file.node = reader_.read_bytes(path, input, *bytes, read);
        }
    }
    // A cached node may have been read at another position: a new A.PAR moves B.PAR from input 0
    // to 1.
    if (cached.file.node) {
        cached.file.node->input = input;
    }
    return cached.file;
}

NetworkView Workspace::network(const std::string& directory, const OpenTexts& open) {
    NetworkView view;
    if (files_ == nullptr) {
        return view;
    }
    std::vector<Node> nodes;
    std::size_t input = 0;
    for (const std::string& name : network_file_names(files_->regular_files(directory))) {
        // The root is joined without a second slash, as "//X.PAR" would not match an open text's
        // path "/X.PAR".
        const std::string path = directory == "/" ? "/" + name : directory + "/" + name;
        const NodeFile& file = node_file(path, input++, open);
        if (file.node) {
            nodes.push_back(*file.node);
        }
        view.files.emplace(path, file);
    }
    // An open document whose file is not on disk yet is a node all the same.
    for (const auto& [path, text] : open) {
        // Files already listed were read with their open text above; skipping them keeps a
        // document from becoming two nodes.
        if (network_directory(path) == directory && !view.files.contains(path)) {
            const NodeFile& file = node_file(path, input++, open);
            if (file.node) {
                nodes.push_back(*file.node);
            }
            view.files.emplace(path, file);
        }
    }
    FindingList findings;
    view.net = check_network(std::move(nodes), {}, findings);
    view.findings = findings.all();
    return view;
}

} // namespace rezed::lsp
