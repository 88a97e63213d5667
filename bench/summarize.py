"""Prints the figures of one bench/run.sh against the targets, as bench/README.md records them."""
import datetime
import json
import os
import platform
import subprocess
import sys

results, rezed = sys.argv[1], sys.argv[2]


def load(name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def runs(name):
    """Mean and standard deviation in seconds of each hyperfine command, in order."""
    data = load(name)
    return [(r["mean"], r["stddev"] or 0.0) for r in data["results"]] if data else None


def ms(seconds):
    return f"{seconds * 1e3:.1f} ms"


def verdict(value, limit):
    return "met" if value <= limit else "MISSED"


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


awk = os.path.realpath(subprocess.run(["sh", "-c", "command -v awk"], capture_output=True,
                                      text=True).stdout.strip())
print()
print(f"Date: {datetime.date.today().isoformat()}; cores (nproc): {os.cpu_count()}; "
      f"CPU: {cpu_model()}; awk: {os.path.basename(awk)}; "
      f"rezed: {os.path.getsize(rezed)} bytes")

in_process = {b["name"]: b for b in load("in_process.json")["benchmarks"]}
check = in_process["BM_ProgramCheck"]
check_s = check["real_time"] * {"us": 1e-6, "ms": 1e-3, "ns": 1e-9}[check["time_unit"]]

print()
print("Whole run of the example (compile, binary file, list file, flushed) against cp of 64 KiB:")
for tag in ("disk", "tmpfs"):
    example = runs(f"example_{tag}.json")
    if not example:
        continue
    (run, run_sd), (cp, cp_sd), (flushed, _) = example
    print(f"  {tag:5}  rezed {ms(run)} ± {ms(run_sd)}, cp {ms(cp)} ± {ms(cp_sd)}: "
          f"{run / cp:.2f}x (target at most 2x: {verdict(run / cp, 2)}); "
          f"program-file check {check_s * 1e3:.2f} ms = {100 * check_s / run:.0f}% of the run; "
          f"the copy with one flush {ms(flushed)}")

print()
print("Whole runs on generated files (mean of 10):")
print("  | lines | rezed, mix | lines/s | rezed, all errors | lines/s | wc -l | awk NR |")
print("  |---|---|---|---|---|---|---|")
by_lines = {}
for lines in (100000, 1000000):
    figures = runs(f"lines_{lines}.json")
    by_lines[lines] = [mean for mean, _ in figures]
    mix, errors, wc, awk_time = by_lines[lines]
    print(f"  | {lines:,} | {ms(mix)} | {lines / mix:,.0f} | {ms(errors)} | "
          f"{lines / errors:,.0f} | {ms(wc)} | {ms(awk_time)} |")
small, large = by_lines[100000], by_lines[1000000]
print(f"  10x the lines: mix {large[0] / small[0]:.1f}x, errors {large[1] / small[1]:.1f}x the time "
      f"(target at most 11x: {verdict(max(large[0] / small[0], large[1] / small[1]), 11)})")
print(f"  mix of 10^6 lines against awk counting them: {large[0] / large[3]:.2f}x "
      f"(target at most 1x: {verdict(large[0] / large[3], 1)})")
print(f"  10^6 errors against the clean mix: {large[1] / large[0]:.2f}x "
      f"(target at most 4x: {verdict(large[1] / large[0], 4)})")

print()
print("In process (Google Benchmark, compile_text through the line reader, no output files):")
for name, bench in in_process.items():
    if name.startswith("BM_Compile"):
        print(f"  {name}: {bench['real_time']:.1f} {bench['time_unit']}, "
              f"{bench['lines/s'] / 1e6:.2f} M lines/s")
crc = in_process["BM_ProgramCrc"]
print(f"  BM_ProgramCheck: {check['real_time']:.0f} {check['time_unit']} (open, map, compute); "
      f"BM_ProgramCrc alone: {crc['bytes_per_second'] / 1e9:.2f} GB/s")

network = runs("network.json")
if network:
    with open(os.path.join(results, "network_rss_kib")) as f:
        rss = int(f.read().split()[-1])
    with open(os.path.join(results, "network_one_rss_kib")) as f:
        one = int(f.read().split()[-1])
    (mean, sd), = network
    print()
    print("rezed-net on a grid of 10^4 nodes (100 x 100, each linked to its neighbours):")
    print(f"  {ms(mean)} ± {ms(sd)} (target under 500 ms: {verdict(mean, 0.5)}); "
          f"peak memory {rss:,} KiB, {rss / 1e4:.2f} KiB a node, {(rss - one) / 1e4:.2f} KiB a node "
          f"above a run on one node (target under 2 KiB: {verdict(rss / 1e4, 2)})")
