#!/bin/bash
# The benchmarks that bench/README.md records: builds rezed and the benchmarks in a release tree
# of their own (the build type of the shipped presets), generates the parameter files, measures
# compiling in process with Google Benchmark and whole runs with hyperfine, and prints each target
# as a ratio beside its reference, measured side by side in the same hyperfine run.
#
#   bench/run.sh [build directory]        default: build-bench
#
# The machine is shared and noisy: each comparison is made in several hyperfine invocations
# (REZED_BENCH_INVOCATIONS, default 5); the summary gives the median of their ratios and the
# spread (lowest to highest).
#
# Needs hyperfine, Google Benchmark, GNU time and a C compiler; dtc where it is installed; on
# Debian: apt-get install hyperfine libbenchmark-dev time device-tree-compiler.
# The whole runs of the example happen in $TMPDIR (or /tmp), so that they write to a real disk
# with its syncs, and once more in /dev/shm, where a sync costs nothing, when it is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(mkdir -p "${1:-$root/build-bench}" && cd "${1:-$root/build-bench}" && pwd)
invocations=${REZED_BENCH_INVOCATIONS:-5}

for tool in hyperfine /usr/bin/time; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "bench/run.sh: $tool is missing (Debian: apt-get install hyperfine time)" >&2
        exit 2
    fi
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target rezed rezed-net make_parameter_file reference_writer -- >/dev/null
if ! cmake --build "$build" --target rezed_bench -- >/dev/null 2>&1; then
    echo "bench/run.sh: Google Benchmark is missing; install it (Debian: apt-get install libbenchmark-dev)" >&2
    exit 2
fi
rezed=$build/driver/rezed
reference=$build/bench/reference_writer
results=$build/bench-results
rm -rf "$results" && mkdir -p "$results"

echo "== in process (Google Benchmark)"
"$build/bench/rezed_bench" --benchmark_out="$results/in_process.json" --benchmark_out_format=json

# compare TAG DIR RUNS hyperfine-arguments...: the same hyperfine run, `invocations` times, in
# DIR; the first command is the one measured, the others its references.
compare() {
    local tag=$1 dir=$2 runs=$3
    shift 3
    echo "== $tag ($invocations x $runs runs in $dir)"
    for i in $(seq 1 "$invocations"); do
        (cd "$dir" && hyperfine -N -i --style none --warmup 3 --runs "$runs" \
            --export-json "$results/$tag.$i.json" "$@" >/dev/null)
    done
}

# Every run after the first replaces the outputs of the one before: rezed with -y, without the
# question; the reference writer, cp and dtc as they always do.
example_runs() {
    local dir=$1 tag=$2
    cp "$root/examples/QX1ABC.PAR" "$dir/QX1ABC.PAR"
    head -c 65536 /dev/urandom >"$dir/IN64K"
    printf '/dts-v1/;\n/ {\n\tmodel = "bench";\n\tnode@0 { reg = <0>; value = <1 2 3>; };\n};\n' \
        >"$dir/small.dts"
    local dtc_args=()
    if command -v dtc >/dev/null 2>&1; then
        dtc_args=('dtc -q -I dts -O dtb -o small.dtb small.dts')
    fi
    compare "example_$tag" "$dir" 100 \
        "$rezed -y QX1ABC.PAR" "$reference" 'cp IN64K OUT64K' "${dtc_args[@]}"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/rezed-bench-XXXXXX")
shm=""
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT
echo "(the example on $(df -T "$work" | awk 'NR == 2 { print $2 }'))"
example_runs "$work" disk
if [ -d /dev/shm ] && shm=$(mktemp -d /dev/shm/rezed-bench-XXXXXX); then
    example_runs "$shm" tmpfs
fi

for lines in 1000000 10000000; do
    "$build/bench/make_parameter_file" mixed "$lines" "$work/MIX$lines.PAR"
    # The mix must compile clean and write both files.
    (cd "$work" && "$rezed" "MIX$lines.PAR" 2>/dev/null && rm -f "MIX$lines.BIN" "MIX$lines.LST")
    # Peak memory (kilobytes) of five whole runs, outputs written.
    for i in 1 2 3 4 5; do
        (cd "$work" && /usr/bin/time -f %M -a -o "$results/memory_$lines.txt" "$rezed" -y \
            "MIX$lines.PAR" 2>/dev/null)
    done
    runs=$((lines >= 10000000 ? 5 : 15))
    compare "mix_$lines" "$work" "$runs" "$rezed -y MIX$lines.PAR" "awk 'END { print NR }' MIX$lines.PAR"
done

# One diagnostic on every line, against the clean mix of as many lines; standard error goes to
# /dev/null, as hyperfine sends it.
"$build/bench/make_parameter_file" errors 1000000 "$work/ERR1000000.PAR"
compare errors_1000000 "$work" 15 "$rezed ERR1000000.PAR" "$rezed -y MIX1000000.PAR"

echo "== rezed-net on a grid network of 10^4 nodes"
cmake --build "$build" --target make_network -- >/dev/null
net=$build/net/rezed-net
mkdir -p "$work/grid" "$work/one"
"$build/bench/make_network" "$work/grid" 100
cp "$work/grid/QG0000.PAR" "$work/one/"
# hyperfine's shell expands the 10^4 names; its start-up (about a millisecond) is in the figure.
(cd "$work/grid" && hyperfine --warmup 3 --runs 20 --export-json "$results/network.json" \
    "$net *.PAR >/dev/null 2>&1")
# Peak resident memory of the whole run, and of a run on one node for what any run costs.
(cd "$work/grid" && /usr/bin/time -f %M -o "$results/network_rss_kib" "$net" *.PAR 2>/dev/null)
(cd "$work/one" && /usr/bin/time -f %M -o "$results/network_one_rss_kib" "$net" *.PAR 2>/dev/null)

python3 "$here/summarize.py" "$results" "$rezed" "$invocations"
