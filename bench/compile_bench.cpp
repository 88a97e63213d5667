// In-process figures: compiling generated parameter files through the real line reader, and
// the check of the program's own file on the built rezed.
#include "bench/parameter_files.h"
#include "compiler/compile_state.h"
#include "compiler/line_compiler.h"
#include "driver/program_check.h"
#include "driver/program_crc.h"
#include "image/master_images.h"
#include "platform/file_image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace rezed::bench {
namespace {

using FileMaker = std::string (*)(std::size_t);

// Diagnostics go where a run sends them when nobody reads them; the stream keeps the
// console's large buffer, as in a run.
std::FILE* null_console() {
    static std::FILE* stream = [] {
        std::FILE* s = std::fopen("/dev/null", "w");
        static char buffer[64 * 1024];
        std::setvbuf(s, buffer, _IOFBF, sizeof buffer);
        return s;
    }();
    return stream;
}

struct Counts {
    std::int64_t errors;
    std::int64_t warnings;
};

Counts compile_once(MasterImages& images, const std::string& text) {
    CompileState state(images, init_master_images(images, "QX1ABC.PAR"), null_console());
    compile_text(state, text);
    return {state.error_count, state.warning_count};
}

// The mixes with the seed that bench/run.sh gives them.
std::string random_file(std::size_t lines) {
    return random_parameter_file(lines, 1);
}
std::string shuffled_file(std::size_t lines) {
    return shuffled_parameter_file(lines, 1);
}

// The file must do what its name says: a mix compiles clean, the file of errors reports an
// error on every line (and the four post-parse findings, without END).
bool file_is_as_named(const Counts& counts, FileMaker make, std::size_t lines) {
    if (make != &error_parameter_file) {
        return counts.errors == 0 && counts.warnings == 0;
    }
    return counts.errors >= static_cast<std::int64_t>(lines);
}

void BM_Compile(benchmark::State& state, FileMaker make) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string text = make(lines);
    auto images = std::make_unique<MasterImages>();
    if (!file_is_as_named(compile_once(*images, text), make, lines)) {
        state.SkipWithError("the generated file does not report what it should");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(compile_once(*images, text));
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_Compile, mixed, &mixed_parameter_file)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, random, &random_file)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, shuffled, &shuffled_file)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, errors, &error_parameter_file)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The whole check as a run makes it: open the built rezed, read it, compute its value.
void BM_ProgramCheck(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* program = std::fopen(REZED_EXE, "rb");
        if (program == nullptr) {
            state.SkipWithError("cannot open " REZED_EXE);
            return;
        }
        const ProgramCheck outcome = check_program_image(program, REZED_EXE, stderr);
        std::fclose(program);
        if (outcome != ProgramCheck::passed) {
            state.SkipWithError("the built rezed fails its own check");
            return;
        }
    }
}
BENCHMARK(BM_ProgramCheck)->Unit(benchmark::kMicrosecond);

// Only the computation, over the executable already in memory.
void BM_ProgramCrc(benchmark::State& state) {
    std::FILE* program = std::fopen(REZED_EXE, "rb");
    if (program == nullptr) {
        state.SkipWithError("cannot open " REZED_EXE);
        return;
    }
    const std::optional<std::vector<std::uint8_t>> image = read_file_image(program);
    std::fclose(program);
    if (!image) {
        state.SkipWithError("cannot read " REZED_EXE);
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(program_crc(*image));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image->size()));
}
BENCHMARK(BM_ProgramCrc)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rezed::bench

BENCHMARK_MAIN();
