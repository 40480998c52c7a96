#!/usr/bin/env python3
"""Runs every translation unit of a compile_commands.json through the
compiler's front end only (-fsyntax-only): the same diagnostics as a build,
warnings as errors included, without code generation or linking."""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def front_end_only(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip_next = False
    for arg in args:
        if skip_next:
            skip_next = False
            continue
        # No object file is written, so there is nothing to name or to track.
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip_next = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        kept.append(arg)
    return kept + ["-fsyntax-only"]


def check(entry):
    result = subprocess.run(front_end_only(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("database", help="compile_commands.json of a configured build folder")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--exclude", action="append", default=[], metavar="FOLDER",
                        help="leave out the files under FOLDER of the source tree (repeatable)")
    options = parser.parse_args()

    with open(options.database) as database:
        entries = json.load(database)
    source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    excluded = [os.path.join(source_root, folder.rstrip("/")) + os.sep for folder in options.exclude]
    entries = [entry for entry in entries
               if not any(os.path.abspath(os.path.join(entry["directory"], entry["file"])).startswith(folder)
                          for folder in excluded)]
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for file, status, output in pool.map(check, entries):
            if output:
                sys.stderr.write(output)
            if status != 0:
                failed.append(file)
    if failed:
        sys.stderr.write("syntax-check: %d of %d files failed:\n" % (len(failed), len(entries)))
        for file in failed:
            sys.stderr.write("    %s\n" % file)
        return 1
    print("syntax-check: %d files pass" % len(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
