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

# Each target with the seeds it starts from and its dictionaries (joined by +): the inspector
# reads back what parameter files give, and a network's files and the language server's
# documents are parameter files; the dump reader starts from a few records of each format.
for entry in compile:compile:compile inspect:compile:compile call:call: net:net:compile+net \
    dump:dump:dump lsp:lsp:lsp+compile; do
    target=${entry%%:*}
    rest=${entry#*:}
    seeds=${rest%%:*}
    dicts=${rest#*:}
    work="$build/fuzz/corpus/$target"
    log="$build/fuzz/$target.log"
    mkdir -p "$work"
    dict=""
    if [ -n "$dicts" ]; then
        for name in $(echo "$dicts" | tr + ' '); do
            cat "$here/$name.dict"
        done >"$build/fuzz/$target.dict"
        dict="-dict=$build/fuzz/$target.dict"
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
