#include "net/svg_map.h"

#include <gvc.h>

#include <cstdlib>
#include <cstring>

namespace rezed {

namespace {

// Graphviz reports through a callback; its messages belong in rezed-net's own.
std::string* graphviz_messages = nullptr;

int keep_message(char* message) {
    if (graphviz_messages != nullptr) {
        *graphviz_messages += message;
    }
    return 0;
}

constexpr const char* kFormats[] = {"svg", "png", "pdf"};

} // namespace

bool map_available() {
    return true;
}

std::vector<std::string> map_formats() {
    GVC_t* context = gvContext();
    int count = 0;
    char** devices = gvPluginList(context, "device", &count, nullptr);
    std::vector<std::string> formats;
    for (const char* format : kFormats) {
        for (int k = 0; k < count; ++k) {
            if (std::strcmp(devices[k], format) == 0) {
                formats.emplace_back(format);
                break;
            }
        }
    }
    for (int k = 0; k < count; ++k) {
        std::free(devices[k]);
    }
    std::free(devices);
    gvFreeContext(context);
    return formats;
}

std::optional<std::string> render_map(const std::string& dot, const std::string& layout,
                                      const std::string& format, std::string& error) {
    std::string messages;
    graphviz_messages = &messages;
    agseterrf(keep_message);
    agseterr(AGERR);
    std::optional<std::string> map;
    GVC_t* context = gvContext();
    Agraph_t* graph = agmemread(dot.c_str());
    if (graph == nullptr) {
        error = "Graphviz cannot read the graph: " + messages;
    } else {
        char* data = nullptr;
        unsigned int length = 0;
        if (gvLayout(context, graph, layout.c_str()) != 0) {
            error = "Graphviz cannot lay out the graph: " + messages;
        } else if (gvRenderData(context, graph, format.c_str(), &data, &length) != 0 ||
                   data == nullptr) {
            error = "Graphviz cannot render " + format + ": " + messages;
        } else {
            map = std::string(data, length);
        }
        gvFreeRenderData(data);
        gvFreeLayout(context, graph);
        agclose(graph);
    }
    gvFreeContext(context);
    graphviz_messages = nullptr;
    return map;
}

} // namespace rezed
