// rezed-lsp: the language server of the parameter file, speaking the Language Server Protocol
// on standard input and output for an editor. It never writes a file.

#include "image/list_report.h"
#include "lsp/file_source.h"
#include "lsp/server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace rezed::lsp {

namespace {

constexpr int kExitClean = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadCommandLine = 2;

constexpr const char* kUsageText = "Usage: rezed-lsp [--stdio]\n";
constexpr const char* kHelpText =
    "\n"
    "The language server of the parameter file: an editor starts it and speaks the\n"
    "Language Server Protocol with it on standard input and output. It shows the\n"
    "compiler's diagnostics and the network's findings of the workspace's node files,\n"
    "hover, completion, the outline and go to definition. It writes no file.\n"
    "Exit status 0 after the editor's shutdown and exit, 1 otherwise.\n"
    "\n"
    "\t--stdio    standard input and output (the only way; accepted for editors that pass it)\n"
    "\t--help     show this text\n"
    "\t--version  show the version\n";

// Writes all of text to standard output; false when the editor is gone.
bool write_all(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int serve() {
    // A client that closes its end makes writes fail with EPIPE, not end the process unseen.
    std::signal(SIGPIPE, SIG_IGN);
    bool output_lost = false;
    DiskFiles files;
    Server server(&files, [&](const std::string& message) {
        output_lost = output_lost || !write_all(message);
    });
    char block[64 * 1024];
    while (!server.exited() && !output_lost) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // the editor is gone without exit
        }
        server.receive({block, static_cast<std::size_t>(got)});
    }
    if (output_lost) {
        std::fprintf(stderr, "rezed-lsp: cannot write to the editor: %s\n", std::strerror(errno));
        return kExitFailure;
    }
    return server.exited() ? server.exit_status() : kExitFailure;
}

int run_lsp(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsageText, kHelpText);
        return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("rezed-lsp %s\n", kVersionText);
        return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
    }
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--stdio") != 0)) {
        std::fprintf(stderr, "rezed-lsp: unknown argument %s\n%s", argv[argc - 1], kUsageText);
        return kExitBadCommandLine;
    }
    return serve();
}

} // namespace

} // namespace rezed::lsp

int main(int argc, char** argv) {
    return rezed::lsp::run_lsp(argc, argv);
}
