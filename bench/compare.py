#!/usr/bin/env python3
"""Compares runs of the ListaEnc benchmarks made before and after a change.

Usage: compare.py TITLE --before RUN.json... --after RUN.json...

Writes to standard output a Markdown table of each ListaEnc benchmark's time
per call before and after the change, and their ratio (after / before). Each
side's time is the least of its runs' medians: runs made in turn on a shared
machine differ by its load, and the least is the one it disturbed least. A
change that leaves the code as it was shows ratios near 1.
"""
import json
import re
import sys

NAME = re.compile(r"^BM_(?P<op>\w+?)_ListaEnc/(?P<n>\d+)_median$")
SCALE = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(paths):
    found = {}
    for path in paths:
        for b in json.load(open(path))["benchmarks"]:
            m = NAME.match(b["name"])
            if m:
                key = (m["op"], int(m["n"]))
                ns = b["real_time"] * SCALE[b["time_unit"]]
                found[key] = min(ns, found.get(key, ns))
    return found


def shown(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


title, rest = sys.argv[1], sys.argv[2:]
split = rest.index("--after")
before, after = medians(rest[1:split]), medians(rest[split + 1:])
print(title)
print()
print("| operation | n | before | after | after / before |")
print("|---|---:|---:|---:|---:|")
for key in before:
    if key in after:
        print(f"| `{key[0]}` | {key[1]} | {shown(before[key])} | {shown(after[key])} | "
              f"{after[key] / before[key]:.2f} |")
