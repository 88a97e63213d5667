#include "net/svg_map.h"

#include <gvc.h>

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

} // namespace

bool map_available() {
    return true;
}

std::optional<std::string> render_svg(const std::string& dot, std::string& error) {
    std::string messages;
    graphviz_messages = &messages;
    agseterrf(keep_message);
    agseterr(AGERR);
    std::optional<std::string> svg;
    GVC_t* context = gvContext();
    Agraph_t* graph = agmemread(dot.c_str());
    if (graph == nullptr) {
        error = "Graphviz cannot read the graph: " + messages;
    } else {
        char* data = nullptr;
        unsigned int length = 0;
        if (gvLayout(context, graph, "dot") != 0) {
            error = "Graphviz cannot lay out the graph: " + messages;
        } else if (gvRenderData(context, graph, "svg", &data, &length) != 0 || data == nullptr) {
            error = "Graphviz cannot render SVG: " + messages;
        } else {
            svg = std::string(data, length);
        }
        gvFreeRenderData(data);
        gvFreeLayout(context, graph);
        agclose(graph);
    }
    gvFreeContext(context);
    graphviz_messages = nullptr;
    return svg;
}

} // namespace rezed
