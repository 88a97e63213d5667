/*
 * Compiles a parameter text in memory, then checksums the master it configured and joins that with
 * the channel mode table into one image.
 */
#include "fuzz/compiled_image.h"

#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "image/image_checksum.h"
#include "image/master_images.h"

#include <cstdio>

namespace rezed {

std::unique_ptr<BinaryImage> compiled_image(std::string_view text) {
    // Shared by all calls, so each call initialises it again before compiling.
    static MasterImages images;
    static std::FILE* diagnostics = std::fopen("/dev/null", "w");
    CompileState state(images, init_master_images(images, "NODE.PAR"), diagnostics);
    compile_text(state, text);
    if (state.error_count != 0) {
        return nullptr;
    }
    // Chosen only after compiling, since a SOLO line moves current_block to the solomaster.
    MasterImage& master = image_of(images, state.current_block);
    compute_image_checksum(master);
    auto image = std::make_unique<BinaryImage>();
    assemble_binary_image(master, images.channel_mode_table, *image);
    return image;
}

} // namespace rezed
