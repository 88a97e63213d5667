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
print("2. Realistic mixes against awk counting their lines:")
for lines in (1000000, 10000000):
    tag = f"mix_{lines}"
    print(f"  {lines:,} lines: rezed {ms(median_time(tag, 0))}, awk {ms(median_time(tag, 1))}, "
          f"{lines / median_time(tag, 0) / 1e6:.1f} M lines/s")
    show(f"{lines:,} lines, rezed / awk", ratio(tag), 1.0, aim=0.5)
small, large = median_time("mix_1000000"), median_time("mix_10000000")
growth = large / small
print(f"  growth, 10 times the lines: {growth:.2f} times the time; target at most 10.5: "
      f"{'met' if growth <= 10.5 else 'MISSED'}")
# The peak of one run varies by about 200 KiB from run to run: the median of five, and memory
# counts as constant when ten times the lines need less than 256 KiB more.
memory = {}
for lines in (1000000, 10000000):
    with open(os.path.join(results, f"memory_{lines}.txt")) as f:
        memory[lines] = statistics.median(int(word) for word in f.read().split())
constant = memory[10000000] - memory[1000000] < 256
print(f"  peak memory, median of 5 runs: {memory[1000000]:.0f} KiB (10^6 lines), "
      f"{memory[10000000]:.0f} KiB (10^7 lines); target constant and under 4 MiB: "
      f"{'met' if constant and max(memory.values()) < 4096 else 'MISSED'}")

print()
print("3. One diagnostic on every line of 10^6, against the clean mix of 10^6 lines:")
print(f"  errors {ms(median_time('errors_1000000', 0))}, mix {ms(median_time('errors_1000000', 1))}")
show("errors / mix", ratio("errors_1000000"), 1.5)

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
