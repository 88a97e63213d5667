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
# Needs hyperfine, Google Benchmark, GNU time, mawk and a C compiler; dtc where it is installed; on
# Debian: apt-get install hyperfine libbenchmark-dev time mawk device-tree-compiler.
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
# DIR; the first command is the one measured, the others its references. Three warm-up runs of
# each, or `warmup` where the caller sets it.
compare() {
    local tag=$1 dir=$2 runs=$3
    shift 3
    echo "== $tag ($invocations x $runs runs in $dir)"
    for i in $(seq 1 "$invocations"); do
        (cd "$dir" && hyperfine -N -i --style none --warmup "${warmup:-3}" --runs "$runs" \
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

# The mixes, against mawk counting their lines (mawk, not whatever awk stands for): the random
# mix, drawn line by line from a seeded generator; the project's mix shuffled; the project's mix
# as written, whose period of 30 lines a branch predictor learns (for comparison with earlier
# rounds only).
awk_counter=$(command -v mawk || command -v awk)
for kind in random shuffled mixed; do
    for lines in 1000000 10000000; do
        file=${kind^^}$lines.PAR
        "$build/bench/make_parameter_file" "$kind" "$lines" "$work/$file"
        # Every mix must compile clean and write both files.
        (cd "$work" && "$rezed" "$file" 2>/dev/null && rm -f "${file%.PAR}.BIN" "${file%.PAR}.LST")
        # Peak memory (kilobytes) of five whole runs, outputs written.
        for i in 1 2 3 4 5; do
            (cd "$work" && /usr/bin/time -f %M -a -o "$results/memory_${kind}_$lines.txt" \
                "$rezed" -y "$file" 2>/dev/null)
        done
    done
    # Both sizes in one hyperfine run, so that the growth is a ratio within one invocation too.
    compare "mix_$kind" "$work" 5 \
        "$rezed -y ${kind^^}1000000.PAR" "$awk_counter 'END { print NR }' ${kind^^}1000000.PAR" \
        "$rezed -y ${kind^^}10000000.PAR" "$awk_counter 'END { print NR }' ${kind^^}10000000.PAR"
done
rm -f "$work"/SHUFFLED10000000.PAR "$work"/MIXED10000000.PAR

# What the order alone costs: the kinds of line of the random mix in its shares, each written the
# one plain way, in a random order and grouped kind by kind; the same lines, so the difference is
# the cost of a next command that cannot be foreseen, which the random mix pays on top of its
# varied spelling.
for kind in plain grouped; do
    "$build/bench/make_parameter_file" "$kind" 1000000 "$work/${kind^^}1000000.PAR"
    (cd "$work" && "$rezed" "${kind^^}1000000.PAR" 2>/dev/null)
done
compare order "$work" 10 "$rezed -y PLAIN1000000.PAR" "$rezed -y GROUPED1000000.PAR" \
    "$awk_counter 'END { print NR }' PLAIN1000000.PAR"

# One diagnostic on every line, against the clean mix of as many lines; standard error goes to
# /dev/null, as hyperfine sends it.
"$build/bench/make_parameter_file" errors 1000000 "$work/ERR1000000.PAR"
compare errors_1000000 "$work" 15 "$rezed ERR1000000.PAR" "$rezed -y MIXED1000000.PAR"

# New outputs in a directory of 2 * 10^4 files against the same run in a directory of ten: the
# outputs are removed before every run, so that each run looks for names that do not exist.
mkdir -p "$work/large" "$work/small"
for dir in large small; do
    cp "$root/examples/QX1ABC.PAR" "$work/$dir/QX1ABC.PAR"
done
for i in $(seq 1 9); do : >"$work/small/OTHER$i.BIN"; done
(cd "$work/large" && seq -f 'OTHER%05g.BIN' 1 19999 | xargs touch)
compare new_outputs "$work" 50 \
    --prepare 'rm -f large/QX1ABC.BIN large/QX1ABC.LST' "$rezed large/QX1ABC.PAR" \
    --prepare 'rm -f small/QX1ABC.BIN small/QX1ABC.LST' "$rezed small/QX1ABC.PAR"
rm -rf "$work/large" "$work/small"

echo "== rezed-net on a grid network of 10^4 nodes"
cmake --build "$build" --target make_network rezed-inspect -- >/dev/null
net=$build/net/rezed-net
inspect=$build/inspect/rezed-inspect
mkdir -p "$work/grid" "$work/one"
"$build/bench/make_network" "$work/grid" 100
cp "$work/grid/QG0000.PAR" "$work/one/"
# hyperfine's shell expands the 10^4 names; its start-up (about a millisecond) is in the figure.
(cd "$work/grid" && hyperfine --warmup 3 --runs 20 --export-json "$results/network.json" \
    "$net *.PAR >/dev/null 2>&1")
# Peak resident memory of the whole run, and of a run on one node for what any run costs.
(cd "$work/grid" && /usr/bin/time -f %M -o "$results/network_rss_kib" "$net" *.PAR 2>/dev/null)
(cd "$work/one" && /usr/bin/time -f %M -o "$results/network_one_rss_kib" "$net" *.PAR 2>/dev/null)

# The images of the same 10^4 nodes, each compiled by rezed in the one directory, then
# rezed-inspect started once for each image against cksum started once for each.
echo "== rezed-inspect over the 10^4 images of the grid"
(cd "$work/grid" && printf '%s\n' *.PAR | xargs -P 4 -n 1 "$rezed" >/dev/null 2>&1)
(cd "$work/grid" && printf '%s\n' *.BIN >images.txt)
warmup=1 compare inspect_images "$work/grid" 1 \
    "xargs -n 1 -a images.txt $inspect" "xargs -n 1 -a images.txt cksum"
compare inspect_one "$work/grid" 50 "$inspect QG0000.BIN" "$rezed -y QG0000.PAR"
rm -f "$work"/grid/*.BIN "$work"/grid/*.LST

# rezed-net on 317 x 317 = 100,489 nodes: its user time against its system time, most of which
# is opening and reading the files, the floor that no work of its own can go under.
echo "== rezed-net on a grid network of 10^5 nodes"
rm -rf "$work/grid" && mkdir -p "$work/grid"
"$build/bench/make_network" "$work/grid" 317
for i in $(seq 1 "$invocations"); do
    (cd "$work/grid" && /usr/bin/time -f '%U %S %e' -a -o "$results/network_100k.txt" \
        "$net" *.PAR >/dev/null 2>&1)
done

# rezed-net on a mesh (2 to 6 links a node, every fourth node with a route) of 10^4 and 10^5
# nodes, each given as its directory, on one core: time and peak memory of the whole run, the
# route checks and the parts of the network included. 10 times the nodes should take no more
# than about 10 times the time.
echo "== rezed-net on a mesh of 10^4 and 10^5 nodes"
cmake --build "$build" --target make_mesh -- >/dev/null
for nodes in 10000 100000; do
    rm -rf "$work/mesh$nodes" && mkdir -p "$work/mesh$nodes"
    "$build/bench/make_mesh" "$work/mesh$nodes" "$nodes"
done
compare mesh "$work" 5 "taskset -c 0 $net mesh10000" "taskset -c 0 $net mesh100000"
for i in $(seq 1 "$invocations"); do
    (cd "$work" && /usr/bin/time -f '%U %S %e %M' -a -o "$results/mesh_100k.txt" \
        taskset -c 0 "$net" mesh100000 >/dev/null 2>&1)
done
rm -rf "$work/mesh10000" "$work/mesh100000"

python3 "$here/summarize.py" "$results" "$rezed" "$invocations"
