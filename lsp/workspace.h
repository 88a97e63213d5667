// The networks of an editor's workspace: every directory inside a workspace folder is the
// network of the node files in it, with the documents the editor holds open in place of their
// files on disk.
#pragma once

#include "lsp/file_source.h"
#include "net/findings.h"
#include "net/network_checks.h"
#include "net/node_reader.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rezed::lsp {

// One node file as its network sees it.
struct NodeFile {
    std::string path;
    std::optional<Node> node; // nullopt: the file holds no node
};

// A directory's network, checked.
struct NetworkView {
    std::map<std::string, NodeFile> files; // by path
    Network net;
    std::vector<Finding> findings; // of the checks between nodes
};

// Open documents by path: their texts stand for the files.
using OpenTexts = std::map<std::string, const std::string*>;

class Workspace {
  public:
    // files: nullptr reaches no disk, and every document is then checked on its own.
    explicit Workspace(FileSource* files) : files_(files) {}

    // The workspace folders, as paths.
    void set_folders(std::vector<std::string> folders);
    // Adds the folders added and drops those removed.
    void change_folders(std::vector<std::string> added, const std::vector<std::string>& removed);
    // The directory whose node files are the network of the document at path, or nullopt when
    // it lies in no workspace folder (or is no node file) and is checked on its own.
    std::optional<std::string> network_directory(const std::string& path) const;
    // The network of directory, with the open texts in place of their files.
    NetworkView network(const std::string& directory, const OpenTexts& open);

  private:
    // The node file at path, from the cache while its text or stamp is the same.
    const NodeFile& node_file(const std::string& path, std::size_t input, const OpenTexts& open);

    // The open text, the file's stamp, or nothing for a file that is gone.
    using CacheKey = std::variant<std::monostate, std::string, FileStamp>;
    struct Cached {
        CacheKey key;
        NodeFile file;
    };

    FileSource* files_;
    std::vector<std::string> folders_;
    NodeReader reader_;
    std::map<std::string, Cached> cache_;
};

// The directory part of path ("" for a bare name), and its last component.
std::string parent_directory(const std::string& path);
std::string last_component(const std::string& path);

} // namespace rezed::lsp
