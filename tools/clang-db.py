#!/usr/bin/env python3
"""Rewrites a cross build's compile_commands.json for clang-tidy, which parses with clang.

Usage: clang-db.py IN OUT --target TRIPLE [--drop FLAG]... [--add FLAG]...
                   [--include-from COMPILER]

Each command keeps the build's own flags (a response file's read in), with --target TRIPLE
added, the GCC-only FLAGs to --drop left out and the FLAGs to --add put at the end. With
--include-from, COMPILER's own search list (its -v output; COMPILER may have flags, as in
"g++ -m16") replaces clang's: that compiler's C++ library and system headers, but clang's
builtin headers in place of GCC's, since clang cannot parse GCC's intrinsics. Only .cpp files
are kept; it prints them, one a line."""
import argparse
import json
import os
import shlex
import subprocess
import sys


def search_list(compiler):
    compiler = shlex.split(compiler)
    out = subprocess.run(compiler + ["-E", "-x", "c++", "-", "-v"], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, check=True).stderr.splitlines()
    start = out.index("#include <...> search starts here:") + 1
    end = out.index("End of search list.")
    dirs = [os.path.normpath(d.strip()) for d in out[start:end]]
    # GCC's own headers (include, include-fixed) sit in the folder of its libgcc.
    libgcc = os.path.dirname(subprocess.run(compiler + ["-print-libgcc-file-name"],
                                            capture_output=True, text=True,
                                            check=True).stdout.strip())
    return [d for d in dirs if os.path.dirname(d) != libgcc]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("input")
    p.add_argument("output")
    p.add_argument("--target", required=True)
    p.add_argument("--drop", action="append", default=[])
    p.add_argument("--add", action="append", default=[])
    p.add_argument("--include-from")
    a = p.parse_args()
    extra = []
    if a.include_from:
        resource = subprocess.run(["clang", "-print-resource-dir"], capture_output=True,
                                  text=True, check=True).stdout.strip()
        dirs = search_list(a.include_from)
        # The C++ library first, then clang's builtin headers, then the system's.
        cxx = [d for d in dirs if "/c++" in d]
        rest = [d for d in dirs if d not in cxx]
        extra = ["-nostdinc"]
        for d in cxx + [os.path.join(resource, "include")] + rest:
            extra += ["-isystem", d]
    entries = json.load(open(a.input))
    out = []
    for e in entries:
        if not e["file"].endswith(".cpp"):
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        kept = []
        for x in args[1:]:
            if x.startswith("@"):  # a response file (CMake's include list for MinGW)
                with open(os.path.join(e["directory"], x[1:])) as f:
                    kept += shlex.split(f.read())
            elif x not in a.drop:
                kept.append(x)
        e = {"directory": e["directory"], "file": e["file"],
             "arguments": ["clang++", "--target=" + a.target] + extra + kept + a.add}
        out.append(e)
    os.makedirs(os.path.dirname(os.path.abspath(a.output)), exist_ok=True)
    with open(a.output, "w") as f:
        json.dump(out, f, indent=1)
    for e in out:
        print(e["file"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
