"""Prints the figures of one bench/run.sh against the targets, as bench/README.md records them.

Each comparison was made in several hyperfine invocations; within one invocation the measured
command and its references ran side by side, so each invocation gives one ratio of medians. The
figure is the median of those ratios, with their spread (lowest to highest).
"""
import datetime
import glob
import json
import os
import platform
import statistics
import subprocess
import sys

results, rezed, invocations = sys.argv[1], sys.argv[2], int(sys.argv[3])


def invocations_of(tag):
    """Per invocation, the median in seconds of each command, in the order they were given."""
    runs = []
    for path in sorted(glob.glob(os.path.join(results, f"{tag}.*.json"))):
        with open(path) as f:
            runs.append([r["median"] for r in json.load(f)["results"]])
    return runs


def ms(seconds):
    return f"{seconds * 1e3:.2f} ms"


def ratio(tag, measured=0, reference=1):
    """Median and spread of measured/reference over the invocations of tag."""
    ratios = [run[measured] / run[reference] for run in invocations_of(tag)]
    return statistics.median(ratios), min(ratios), max(ratios)


def median_time(tag, command=0):
    return statistics.median(run[command] for run in invocations_of(tag))


def show(label, figures, limit, aim=None):
    value, low, high = figures
    verdict = "met" if value <= limit else "MISSED"
    aim_text = f"; aim {aim}x: {'met' if value <= aim else 'not reached'}" if aim else ""
    print(f"  {label}: {value:.2f}x (spread {low:.2f} to {high:.2f}); "
          f"target at most {limit}x: {verdict}{aim_text}")


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


awk = os.path.realpath(subprocess.run(["sh", "-c", "command -v awk"], capture_output=True,
                                      text=True).stdout.strip())
with open("/proc/loadavg") as f:
    load = " ".join(f.read().split()[:3])
print()
print(f"Date: {datetime.date.today().isoformat()}; cores (nproc): {os.cpu_count()}; "
      f"CPU: {cpu_model()}; load average at the end: {load}; awk: {os.path.basename(awk)}; "
      f"rezed: {os.path.getsize(rezed)} bytes; {invocations} invocations per comparison")

print()
print("1. Whole run of the example (compile, binary file, list file, each synced; -y replaces the outputs of the run before):")
for tag in ("disk", "tmpfs"):
    runs = invocations_of(f"example_{tag}")
    if not runs:
        continue
    names = ["rezed", "reference writer", "cp 64 KiB", "dtc small source"][:len(runs[0])]
    medians = ", ".join(f"{name} {ms(median_time(f'example_{tag}', i))}"
                        for i, name in enumerate(names))
    print(f"  {tag}: {medians}")
    if tag == "disk":
        show("disk, rezed / reference writer", ratio("example_disk", 0, 1), 1.1)
    else:
        show("tmpfs, rezed / cp of 64 KiB", ratio("example_tmpfs", 0, 2), 1.0)
        if len(runs[0]) > 3:
            show("tmpfs, rezed / dtc", ratio("example_tmpfs", 0, 3), 1.0)

print()
print("2. Mixes against mawk counting their lines:")
mixes = (("random", "random, drawn line by line from a seeded generator"),
         ("shuffled", "the project's mix, shuffled"),
         ("mixed", "the project's mix as written (period 30, for earlier rounds)"))
for kind, label in mixes:
    tag = f"mix_{kind}"
    if not invocations_of(tag):
        continue
    print(f"  {label}:")
    for lines, rezed_at in ((1000000, 0), (10000000, 2)):
        print(f"    {lines:,} lines: rezed {ms(median_time(tag, rezed_at))}, "
              f"mawk {ms(median_time(tag, rezed_at + 1))}, "
              f"{lines / median_time(tag, rezed_at) / 1e6:.1f} M lines/s")
        show(f"  {lines:,} lines, rezed / mawk", ratio(tag, rezed_at, rezed_at + 1), 1.0, aim=0.5)
    show("  growth: 10^7 lines / 10^6 lines", ratio(tag, 2, 0), 10.5)
    # The peak of one run varies by about 200 KiB from run to run: the median of five, and
    # memory counts as constant when ten times the lines need less than 256 KiB more.
    memory = {}
    for lines in (1000000, 10000000):
        with open(os.path.join(results, f"memory_{kind}_{lines}.txt")) as f:
            memory[lines] = statistics.median(int(word) for word in f.read().split())
    constant = memory[10000000] - memory[1000000] < 256
    print(f"    peak memory, median of 5 runs: {memory[1000000]:.0f} KiB (10^6 lines), "
          f"{memory[10000000]:.0f} KiB (10^7 lines); target constant and under 4 MiB: "
          f"{'met' if constant and max(memory.values()) < 4096 else 'MISSED'}")

if invocations_of("order"):
    print("  what the order alone costs: the random mix's kinds of line, each written one plain way:")
    print(f"    in a random order {ms(median_time('order', 0))}, grouped kind by kind "
          f"{ms(median_time('order', 1))}, mawk over the first {ms(median_time('order', 2))}")
    value, spread_low, spread_high = ratio("order", 0, 1)
    print(f"    random order / grouped: {value:.2f}x (spread {spread_low:.2f} to {spread_high:.2f}); "
          f"random order / mawk: {ratio('order', 0, 2)[0]:.2f}x (no target: a measure of the floor)")

print()
print("3. One diagnostic on every line of 10^6, against the clean mix of 10^6 lines:")
print(f"  errors {ms(median_time('errors_1000000', 0))}, mix {ms(median_time('errors_1000000', 1))}")
show("errors / mix", ratio("errors_1000000"), 1.5)

print()
print("4. New outputs in a directory of 2 * 10^4 files, against the same run in one of ten:")
print(f"  large {ms(median_time('new_outputs', 0))}, small {ms(median_time('new_outputs', 1))}")
show("large / small", ratio("new_outputs"), 1.3)

print()
print("In process (Google Benchmark, compile_text through the line reader, no output files):")
with open(os.path.join(results, "in_process.json")) as f:
    in_process = {b["name"]: b for b in json.load(f)["benchmarks"]}
for name, bench in in_process.items():
    if name.startswith("BM_Compile"):
        print(f"  {name}: {bench['real_time']:.1f} {bench['time_unit']}, "
              f"{bench['lines/s'] / 1e6:.2f} M lines/s")
check = in_process["BM_ProgramCheck"]
crc = in_process["BM_ProgramCrc"]
print(f"  BM_ProgramCheck: {check['real_time']:.0f} {check['time_unit']} (open, map, compute); "
      f"BM_ProgramCrc alone: {crc['bytes_per_second'] / 1e9:.2f} GB/s")

network_path = os.path.join(results, "network.json")
if os.path.exists(network_path):
    with open(network_path) as f:
        (network,) = json.load(f)["results"]
    with open(os.path.join(results, "network_rss_kib")) as f:
        rss = int(f.read().split()[-1])
    with open(os.path.join(results, "network_one_rss_kib")) as f:
        one = int(f.read().split()[-1])
    mean, sd = network["mean"], network["stddev"] or 0.0
    print()
    print("rezed-net on a grid of 10^4 nodes (100 x 100, each linked to its neighbours):")
    print(f"  {ms(mean)} ± {ms(sd)} (target under 500 ms: {'met' if mean <= 0.5 else 'MISSED'}); "
          f"peak memory {rss:,} KiB, {rss / 1e4:.2f} KiB a node, {(rss - one) / 1e4:.2f} KiB a node "
          f"above a run on one node (target under 2 KiB: {'met' if rss / 1e4 <= 2 else 'MISSED'})")

if invocations_of("inspect_images"):
    print()
    print("rezed-inspect, started once for each of the 10^4 images of the grid:")
    print(f"  rezed-inspect {median_time('inspect_images', 0):.2f} s, "
          f"cksum {median_time('inspect_images', 1):.2f} s")
    show("rezed-inspect / cksum", ratio("inspect_images"), 1.1)
    print(f"  one image {ms(median_time('inspect_one', 0))}, "
          f"a whole rezed run {ms(median_time('inspect_one', 1))}")
    show("one image / a whole rezed run", ratio("inspect_one"), 1.0)

network_100k = os.path.join(results, "network_100k.txt")
if os.path.exists(network_100k):
    with open(network_100k) as f:
        times = [tuple(float(v) for v in line.split()) for line in f if line.strip()]
    user = statistics.median(t[0] for t in times)
    system = statistics.median(t[1] for t in times)
    elapsed = statistics.median(t[2] for t in times)
    ratios = [t[0] / t[1] for t in times]
    print()
    print("rezed-net on a grid of 317 x 317 = 100,489 nodes, medians of "
          f"{len(times)} runs: {elapsed:.2f} s, user {user:.2f} s, system {system:.2f} s")
    show("user / system", (statistics.median(ratios), min(ratios), max(ratios)), 1.0)

mesh_100k = os.path.join(results, "mesh_100k.txt")
if os.path.exists(mesh_100k):
    with open(mesh_100k) as f:
        runs = [tuple(float(v) for v in line.split()) for line in f if line.strip()]
    elapsed = statistics.median(r[2] for r in runs)
    peak = statistics.median(r[3] for r in runs)
    print()
    print(f"rezed-net on a mesh of 100,000 nodes (one core), medians of {len(runs)} runs: "
          f"{elapsed:.2f} s, user {statistics.median(r[0] for r in runs):.2f} s, system "
          f"{statistics.median(r[1] for r in runs):.2f} s, peak {peak / 1024:.0f} MiB = "
          f"{peak / 100000 * 1024:.0f} bytes a node")
    show("time for 10^5 nodes, s", (elapsed, min(r[2] for r in runs), max(r[2] for r in runs)),
         5.0)
    show("memory a node, KiB", (peak / 100000, peak / 100000, peak / 100000), 2.0)
    growth = ratio("mesh", 1, 0)
    show("time for 10^5 / 10^4 nodes", growth, 10.5)
