/*
 * Runs the compiler over text held in memory and keeps the images, the state and the printed
 * messages together in one MemoryCompile. The first error and the binary image are read from that
 * object afterwards.
 */
#include "inspect/memory_compile.h"

#include "compiler/line_compiler.h"
#include "image/image_checksum.h"

#include <cstdio>
#include <cstdlib>

namespace rezed {

std::unique_ptr<MemoryCompile> compile_in_memory(std::string_view text,
                                                 const std::string& file_name,
                                                 DiagnosticSink* records, StrictLevel strict) {
    auto run = std::make_unique<MemoryCompile>();
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    run->state.emplace(run->images, init_master_images(run->images, file_name.c_str()), stream);
    run->state->sink = records;
    run->state->strict = strict;
    compile_text(*run->state, text);
    // The returned state outlives the stream, so it must let go of it before the close. The buffer
    // and its length are sure to be current only once the stream is flushed or closed.
    run->state->diagnostics.detach();
    std::fclose(stream);
    run->diagnostics.assign(buffer, length);
    std::free(buffer);
    return run;
}

std::string first_compile_error(const MemoryCompile& run) {
    if (run.state->error_count == 0) {
        return "";
    }
    // Blank lines before the message are skipped; errors that went to a sink leave no text here,
    // which gives "an error".
    const std::size_t first = run.diagnostics.find_first_not_of('\n');
    return first == std::string::npos
               ? std::string("an error")
               : run.diagnostics.substr(first, run.diagnostics.find('\n', first) - first);
}

void compiled_image(MemoryCompile& run, BinaryImage& out) {
    MasterImage& master = image_of(run.images, run.state->current_block);
    compute_image_checksum(master);
    assemble_binary_image(master, run.images.channel_mode_table, out);
}

} // namespace rezed
