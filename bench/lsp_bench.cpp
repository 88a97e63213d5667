// The time from an editor's change to the diagnostics it gets back, in rezed-lsp's own process:
// a ring of 20 nodes in a directory of their own, each linked to the next, and the first node's
// rate of its link to the second changed back and forth, so that every change makes a network
// finding come or go. Once with only the changed document open (the other 19 read
// from disk, once, then taken from the cache while unchanged) and once with all 20 open.
//
//   lsp_bench [changes]      default: 2000 each
//
// Prints the median, the 90th percentile and the largest time of a change, in microseconds.

#include "lsp/file_source.h"
#include "lsp/server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNodes = 20;

std::string call_of(int node) {
    char call[8];
    std::snprintf(call, sizeof call, "QX1N%02d", node % kNodes + 1);
    return call;
}

std::string node_text(int node, const char* rate_to_next) {
    return "MYCALL " + call_of(node) + " 0 3\nSPEED 8\nMODE 1 1200\nMODE 2 " + rate_to_next +
           "\nPARMS s 1 1\nLINKS 1 " + call_of(node + kNodes - 1) + "\nLINKS 2 " +
           call_of(node + 1) + "\nEND\n";
}

std::string frame(const nlohmann::json& message) {
    const std::string content = message.dump();
    return "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n" + content;
}

std::string uri_of(const std::string& dir, int node) {
    return "file://" + dir + "/" + call_of(node) + ".PAR";
}

nlohmann::json open_message(const std::string& dir, int node) {
    return {{"jsonrpc", "2.0"},
            {"method", "textDocument/didOpen"},
            {"params",
             {{"textDocument",
               {{"uri", uri_of(dir, node)},
                {"languageId", "rezed"},
                {"version", 1},
                {"text", node_text(node, "1200")}}}}}};
}

void measure(const std::string& dir, int open_documents, int changes) {
    rezed::lsp::DiskFiles files;
    std::size_t sent = 0;
    rezed::lsp::Server server(&files, [&](const std::string&) { ++sent; });
    server.receive(frame({{"jsonrpc", "2.0"},
                          {"id", 1},
                          {"method", "initialize"},
                          {"params", {{"rootUri", "file://" + dir}}}}));
    for (int node = 0; node < open_documents; ++node) {
        server.receive(frame(open_message(dir, node)));
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(changes));
    for (int change = 0; change < changes; ++change) {
        const std::string message = frame(
            {{"jsonrpc", "2.0"},
             {"method", "textDocument/didChange"},
             {"params",
              {{"textDocument", {{"uri", uri_of(dir, 0)}, {"version", change + 2}}},
               {"contentChanges",
                {{{"text", node_text(0, change % 2 == 0 ? "9600" : "1200")}}}}}}});
        const std::size_t before = sent;
        const auto start = std::chrono::steady_clock::now();
        server.receive(message);
        const auto end = std::chrono::steady_clock::now();
        if (sent == before) {
            std::fprintf(stderr, "lsp_bench: a change sent no diagnostics\n");
            std::exit(1);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%d nodes, %2d open: median %7.1f us, 90%% %7.1f us, largest %8.1f us (%d changes)\n",
                kNodes, open_documents, micros[micros.size() / 2], micros[micros.size() * 9 / 10],
                micros.back(), changes);
}

} // namespace

int main(int argc, char** argv) {
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rezed-lsp-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (int node = 0; node < kNodes; ++node) {
        std::ofstream(dir / (call_of(node) + ".PAR")) << node_text(node, "1200");
    }
    measure(dir.string(), 1, changes);
    measure(dir.string(), kNodes, changes);
    std::filesystem::remove_all(dir);
    return 0;
}
