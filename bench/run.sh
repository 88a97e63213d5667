#!/bin/bash
# The benchmarks that bench/README.md records: builds rezed and the benchmarks in a tree of their
# own (the build type of the shipped preset), generates the parameter files, measures compiling in
# process with Google Benchmark and whole runs with hyperfine, and prints the figures against the
# targets.
#
#   bench/run.sh [build directory]        default: build-bench
#
# Needs Google Benchmark and hyperfine; on Debian: apt-get install libbenchmark-dev hyperfine.
# The whole runs happen in $TMPDIR (or /tmp), so that they write to a real disk with its flushes,
# and once more in /dev/shm, where the flushes cost nothing, when it is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(mkdir -p "${1:-$root/build-bench}" && cd "${1:-$root/build-bench}" && pwd)

if ! command -v hyperfine >/dev/null 2>&1; then
    echo "bench/run.sh: hyperfine is missing; install it (Debian: apt-get install hyperfine)" >&2
    exit 2
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target rezed rezed-net make_parameter_file -- >/dev/null
if ! cmake --build "$build" --target rezed_bench -- >/dev/null 2>&1; then
    echo "bench/run.sh: Google Benchmark is missing; install it (Debian: apt-get install libbenchmark-dev)" >&2
    exit 2
fi
rezed=$build/driver/rezed
results=$build/bench-results
rm -rf "$results" && mkdir -p "$results"

echo "== in process (Google Benchmark)"
"$build/bench/rezed_bench" --benchmark_out="$results/in_process.json" --benchmark_out_format=json

# The example run against cp of a 64 KiB file, side by side, in directory $1 (tag $2); the same
# copy flushed to disk once (dd conv=fsync) shows what a flush costs there.
example_runs() {
    local dir=$1 tag=$2
    cp "$root/examples/QX1ABC.PAR" "$dir/QX1ABC.PAR"
    head -c 65536 /dev/urandom >"$dir/IN64K"
    (cd "$dir" && hyperfine -N --warmup 20 --runs 200 --export-json "$results/example_$tag.json" \
        --prepare 'rm -f QX1ABC.BIN QX1ABC.LST' "$rezed QX1ABC.PAR" \
        --prepare 'rm -f OUT64K' 'cp IN64K OUT64K' \
        --prepare 'rm -f OUT64K' 'dd if=IN64K of=OUT64K conv=fsync status=none')
}

work=$(mktemp -d "${TMPDIR:-/tmp}/rezed-bench-XXXXXX")
shm=""
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT
echo "== whole run of the example on $(df -T "$work" | awk 'NR == 2 { print $2 }') ($work)"
example_runs "$work" disk
if [ -d /dev/shm ] && shm=$(mktemp -d /dev/shm/rezed-bench-XXXXXX); then
    echo "== whole run of the example on tmpfs ($shm)"
    example_runs "$shm" tmpfs
fi

echo "== whole runs on generated files"
for lines in 100000 1000000; do
    "$build/bench/make_parameter_file" mixed "$lines" "$work/MIX$lines.PAR"
    "$build/bench/make_parameter_file" errors "$lines" "$work/ERR$lines.PAR"
    # The mix must compile and write both files; hyperfine below ignores the exit status,
    # which the file of errors makes 1.
    (cd "$work" && "$rezed" "MIX$lines.PAR" 2>/dev/null && rm -f "MIX$lines.BIN" "MIX$lines.LST")
    (cd "$work" && hyperfine -N -i --warmup 2 --runs 10 --export-json "$results/lines_$lines.json" \
        --prepare "rm -f MIX$lines.BIN MIX$lines.LST" "$rezed MIX$lines.PAR" \
        --prepare true "$rezed ERR$lines.PAR" \
        --prepare true "wc -l MIX$lines.PAR" \
        --prepare true "awk 'END { print NR }' MIX$lines.PAR")
done

echo "== rezed-net on a grid network of 10^4 nodes"
cmake --build "$build" --target make_network -- >/dev/null
net=$build/net/rezed-net
mkdir -p "$work/grid" "$work/one"
"$build/bench/make_network" "$work/grid" 100
cp "$work/grid/QG0000.PAR" "$work/one/"
# hyperfine's shell expands the 10^4 names; its own start-up is measured apart and taken off.
(cd "$work/grid" && hyperfine --warmup 3 --runs 20 --export-json "$results/network.json" \
    "$net *.PAR >/dev/null 2>&1")
# Peak resident memory of the whole run, and of a run on one node for what any run costs.
(cd "$work/grid" && /usr/bin/time -f %M -o "$results/network_rss_kib" "$net" *.PAR 2>/dev/null)
(cd "$work/one" && /usr/bin/time -f %M -o "$results/network_one_rss_kib" "$net" *.PAR 2>/dev/null)

python3 "$here/summarize.py" "$results" "$rezed"
