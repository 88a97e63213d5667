/*
 * Connects the language server to standard input and output. run_program handles the command line
 * and calls serve, which reads blocks of bytes and feeds them to the Server; the server answers
 * through a callback that writes at once. The loop ends when the server has seen its exit, when
 * input ends or fails, or when a write fails, and the exit status tells these apart only as 0 or
 * 1.
 */
#include "lsp/lsp_run.h"

#include "lsp/file_source.h"
#include "lsp/server.h"
#include "shell/exit_status.h"
#include "shell/program_shell.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace rezed::lsp {

namespace {

// The protocol's statuses: 0 after shutdown and exit, 1 for an exit without shutdown or an
// editor that went away.
constexpr int kExitAfterShutdown = kExitSound;
constexpr int kExitWithoutShutdown = kExitFinding;

constexpr int kStdioOption = 1;
constexpr ShellOption kOptions[] = {{"stdio", '\0', false, kStdioOption}};

std::string help_text() {
    return "Usage: rezed-lsp [--stdio]\n"
           "\n"
           "The language server of the parameter file: an editor starts it and speaks the\n"
           "Language Server Protocol with it on standard input and output. It shows the\n"
           "compiler's diagnostics and the network's findings of the workspace's node files,\n"
           "hover, completion, the outline and go to definition. It writes no file.\n"
           "Exit status 0 after the editor's shutdown and exit, 1 otherwise, 2 for a bad\n"
           "command line.\n"
           "\n"
           "\t--stdio    standard input and output (the only way; accepted for editors\n"
           "\t           that pass it)\n"
           "\t--help     show this text\n"
           "\t--version  show the version\n";
}

constexpr ShellProgram kProgram = {"rezed-lsp", kOptions, help_text};

// Writes all of text to standard output; false when the editor is gone.
bool write_all(std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text: of 10 bytes with 4 taken, the loop goes on with
        // the other 6. An interrupted call has written nothing and is repeated.
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int serve(const ShellLine& line) {
    if (!line.names.empty()) {
        return refuse_command_line(kProgram, "takes no file names: the editor sends the files");
    }
    // An editor that closes its end makes writes fail with EPIPE instead of ending the server
    // unseen.
    std::signal(SIGPIPE, SIG_IGN);
    bool output_lost = false;
    int lost_errno = 0;
    DiskFiles files;
    // The callback refers to the two locals above, so they are declared before the server and
    // outlive it.
    Server server(&files, [&](const std::string& message) {
        // After a failed write all further messages are dropped, since the editor may have
        // received part of one and could not find the start of the next. errno is saved right
        // away, before another call can change it.
        if (!output_lost && !write_all(message)) {
            output_lost = true;
            lost_errno = errno;
        }
    });
    char block[64 * 1024];
    // Both conditions are tested after each block, as receive can set either one through the
    // messages it handles.
    while (!server.exited() && !output_lost) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // the editor is gone without exit
        }
        // A block ends where the read ended, not where a message does, so it may hold part of a
        // message or several.
        server.receive({block, static_cast<std::size_t>(got)});
    }
    // Lost output is tested first and gives 1 even if the server has exited. The reason goes to
    // standard error because standard output belongs to the protocol.
    if (output_lost) {
        std::fprintf(stderr, "rezed-lsp: cannot write to the editor: %s\n",
                     std::strerror(lost_errno));
        return kExitWithoutShutdown;
    }
    if (!server.exited()) {
        return kExitWithoutShutdown;
    }
    // Whatever nonzero status the server gives becomes 1, as 2 is kept for a bad command line.
    return server.exit_status() == 0 ? kExitAfterShutdown : kExitWithoutShutdown;
}

} // namespace

int run_lsp(int argc, char** argv) {
    return run_program(kProgram, argc, argv, serve);
}

} // namespace rezed::lsp
