// rezed-lsp: the language server of the parameter file, for an editor.

#include "lsp/lsp_run.h"

int main(int argc, char** argv) {
    return rezed::lsp::run_lsp(argc, argv);
}
