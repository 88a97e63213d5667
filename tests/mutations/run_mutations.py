#!/usr/bin/env python3
"""Applies each row of mutations.tsv alone to a scratch copy of the tree, rebuilds, runs the
suite and prints the mutations the suite did not notice (survivors) and the rows that no longer
match the code (stale). No score: a survivor is a missing test or a dead line to look at.

Usage: tests/mutations/run_mutations.py [--keep] [--only SUBSTRING] [--jobs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "\\": "\\"}.get(text[i + 1], "\\" + text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                sys.exit(f"{path}:{number}: four tab-separated fields expected, {len(fields)} found")
            file, find, replace, note = fields
            rows.append({"line": number, "file": file, "find": unescape(find),
                         "replace": unescape(replace), "note": note})
    return rows


def run(command, cwd, log):
    with open(log, "a", encoding="utf-8") as out:
        out.write("$ " + " ".join(command) + "\n")
        out.flush()
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def copy_tree(destination):
    files = subprocess.run(["git", "ls-files", "-z"], cwd=SOURCE, check=True,
                           capture_output=True).stdout.decode().split("\0")
    for name in filter(None, files):
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.lexists(os.path.join(SOURCE, name)):
            shutil.copy2(os.path.join(SOURCE, name), target, follow_symlinks=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keep", action="store_true", help="keep the scratch copy")
    parser.add_argument("--only", default="", help="rows whose file contains this text")
    parser.add_argument("--jobs", default=str(os.cpu_count() or 4))
    args = parser.parse_args()

    rows = [r for r in read_rows(os.path.join(HERE, "mutations.tsv")) if args.only in r["file"]]
    scratch = tempfile.mkdtemp(prefix="rezed-mutations-")
    tree, build, log = (os.path.join(scratch, "tree"), os.path.join(scratch, "build"),
                        os.path.join(scratch, "log"))
    print(f"scratch copy in {scratch}; build and test output in {log}", flush=True)
    copy_tree(tree)
    build_command = ["cmake", "--build", build, "-j", args.jobs]
    test_command = ["ctest", "--test-dir", build, "-j", args.jobs, "--stop-on-failure",
                    "--timeout", "120"]
    if (run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], tree, log)
            or run(build_command, tree, log) or run(test_command, tree, log)):
        sys.exit("the unchanged copy does not build or pass its tests; see " + log)

    survivors, stale, killed = [], [], 0
    for row in rows:
        path = os.path.join(tree, row["file"])
        where = f"mutations.tsv:{row['line']} {row['file']}"
        original = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if original is None or original.count(row["find"]) != 1:
            stale.append(where)
            print(f"STALE     {where}", flush=True)
            continue
        with open(path, "w", encoding="utf-8") as mutated:
            mutated.write(original.replace(row["find"], row["replace"]))
        try:
            if run(build_command, tree, log) != 0:
                outcome = "killed by the build"
                killed += 1
            elif run(test_command, tree, log) != 0:
                outcome = "killed"
                killed += 1
            else:
                outcome = "SURVIVED"
                survivors.append((where, row))
        finally:
            with open(path, "w", encoding="utf-8") as restored:
                restored.write(original)
            # The restored file must look newer than the objects built from the mutation.
            os.utime(path)
        print(f"{outcome:<9} {where}: {row['replace'].strip()[:60]}", flush=True)
    run(build_command, tree, log)

    print(f"\n{killed} killed, {len(survivors)} survived, {len(stale)} stale")
    for where, row in survivors:
        note = row["note"] or "not settled yet"
        print(f"survivor  {where}: {row['find'].strip()[:50]} -> "
              f"{row['replace'].strip()[:50]} ({note})")
    for where in stale:
        print(f"stale     {where}: the text no longer stands in the file; refresh the row")
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
