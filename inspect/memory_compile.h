// A parameter file compiled in memory as rezed compiles it, nothing written: for the proof of a
// recovered file and for comparing a parameter file with an image read back.
#pragma once

#include "compiler/compile_state.h"
#include "image/binary_image.h"
#include "image/master_images.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rezed {

// One compile with what it reported.
struct MemoryCompile {
    MasterImages images;
    std::optional<CompileState> state;
    std::string diagnostics; // as rezed prints them
};

// Compiles text under file_name (which gives the default node call), as rezed reads a parameter
// file; with records, every diagnostic goes there instead (diagnostics stays empty), the strict
// rules checked at strict.
std::unique_ptr<MemoryCompile> compile_in_memory(std::string_view text,
                                                 const std::string& file_name,
                                                 DiagnosticSink* records = nullptr,
                                                 StrictLevel strict = StrictLevel::off);

// The first error the compile reported, as printed; "" when it had none.
std::string first_compile_error(const MemoryCompile& run);

// The program memory rezed writes from the compile: the current master checksummed, then laid
// out with the mode table. Only for a compile without errors.
void compiled_image(MemoryCompile& run, BinaryImage& out);

} // namespace rezed
