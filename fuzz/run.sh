#!/bin/sh
# Runs each fuzz target of a fuzz build for a bounded time and fails on the first crash, leak,
# broken property or sanitizer report. The repository's seeds stay as they are: what the fuzzer
# finds goes into a corpus directory of the build.
#
#   fuzz/run.sh [build directory] [seconds per target]
#
# The defaults are build-fuzz and 20 seconds; run longer with, for example, fuzz/run.sh build-fuzz 3600.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-fuzz}" && pwd)
seconds=${2:-20}

# Each target with the seeds it starts from: the inspector reads back what parameter files give.
for target_and_seeds in compile:compile inspect:compile call:call; do
    target=${target_and_seeds%%:*}
    seeds=${target_and_seeds#*:}
    work="$build/fuzz/corpus/$target"
    log="$build/fuzz/$target.log"
    mkdir -p "$work"
    dict=""
    if [ -f "$here/$seeds.dict" ]; then
        dict="-dict=$here/$seeds.dict"
    fi
    echo "fuzz_$target: $seconds s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$target-" $dict "$work" "$here/corpus/$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$target FAILED: the input that broke it is in $build/fuzz/ ($target-*)"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
done
