#!/usr/bin/env python3
"""Turns Google Benchmark's JSON into a Markdown table and gnuplot data.

Usage: report.py RESULTS.json OUTDIR

Writes OUTDIR/table.md (time per call, its ratio to std::list, the fitted
complexity) and OUTDIR/data/<operation>.dat (n, ns per element for ListaEnc,
ns per element for std::list) for bench/chart.gp.
"""
import json
import os
import re
import sys
from collections import defaultdict

NAME = re.compile(
    r"^BM_(?P<op>\w+?)_(?P<impl>ListaEnc|StdList|RingProblem|Iterator)(?:/(?P<n>\d+))?(?:_(?P<agg>\w+))?$"
)

OPERATIONS = {
    "Walk": "full walk: `tamanho` / iterator walk",
    "GetLast": "last position: `GetNth(n-1)` / `std::next`",
    "FindAbsentKey": "absent key: `Busca` / `std::find_if`",
    "FindMiddleKey": "middle key: `Busca` / `std::find_if`",
    "FindAbsentText": "absent text: `BuscaInfo` / `std::find_if`",
    "FindMiddleText": "middle text: `BuscaInfo` / `std::find_if`",
    "RemoveKey": "remove by key: `remover` / find + splice",
    "Build": "build n: `inserir` / `push_back`",
}


def main():
    results_path, outdir = sys.argv[1], sys.argv[2]
    with open(results_path) as f:
        results = json.load(f)

    times = defaultdict(dict)  # (op, n) -> impl -> ns per call
    complexity = {}  # (op, impl) -> fitted big-O
    for b in results["benchmarks"]:
        m = NAME.match(b["name"])
        if not m:
            continue
        op, impl, n = m.group("op"), m.group("impl"), m.group("n")
        aggregate = b.get("aggregate_name", "")
        if b.get("run_type") == "aggregate" and aggregate == "BigO":
            complexity[(op, impl)] = b["big_o"]
            continue
        if n is None or (b.get("run_type") == "aggregate" and aggregate != "median"):
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        times[(op, int(n))][impl] = b["real_time"] * scale

    context = results["context"]
    sizes = sorted({n for (_, n) in times})
    os.makedirs(os.path.join(outdir, "data"), exist_ok=True)
    lines = [
        f"Measured on {context.get('host_name', '?')}, {context.get('num_cpus', '?')} CPUs "
        f"at {context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '?')}; "
        "listaduplaenc and the benchmarks built with the `bench` preset (GCC, Release), median of "
        f"{max(b.get('repetitions', 1) for b in results['benchmarks'])} repetitions. "
        "Time per call; ratio = ListaEnc / std::list (below 1: ListaEnc is faster).",
        "",
        "| operation | n | ListaEnc | std::list | ratio | fitted: ListaEnc / std::list |",
        "|---|---:|---:|---:|---:|---|",
    ]
    for op, title in OPERATIONS.items():
        rows = []
        for n in sizes:
            pair = times.get((op, n), {})
            if "ListaEnc" in pair and "StdList" in pair:
                rows.append((n, pair["ListaEnc"], pair["StdList"]))
        if not rows:
            continue
        fitted = f"{complexity.get((op, 'ListaEnc'), '?')} / {complexity.get((op, 'StdList'), '?')}"
        with open(os.path.join(outdir, "data", f"{op}.dat"), "w") as dat:
            dat.write("# n  ListaEnc_ns_per_element  StdList_ns_per_element\n")
            for n, ours, theirs in rows:
                dat.write(f"{n} {ours / n:.6g} {theirs / n:.6g}\n")
        for i, (n, ours, theirs) in enumerate(rows):
            name = title if i == 0 else ""
            fit = fitted if i == 0 else ""
            lines.append(
                f"| {name} | {n} | {format_ns(ours)} | {format_ns(theirs)} | "
                f"{ours / theirs:.2f} | {fit} |"
            )
    # The iterator walk against tamanho and against std::list's walk, all
    # measured on the same lists in the same run.
    lines += [
        "",
        "Walking with the iterators: `for (auto it = list.begin(); it != list.end(); ++it)` "
        "against `tamanho` and against the same loop over `std::list`.",
        "",
        "| n | iterators | tamanho | std::list | iterators / tamanho | iterators / std::list |",
        "|---:|---:|---:|---:|---:|---:|",
    ]
    for n in sizes:
        walk = times.get(("Walk", n), {})
        if {"Iterator", "ListaEnc", "StdList"} <= walk.keys():
            it, tam, std = walk["Iterator"], walk["ListaEnc"], walk["StdList"]
            lines.append(f"| {n} | {format_ns(it)} | {format_ns(tam)} | {format_ns(std)} | "
                         f"{it / tam:.2f} | {it / std:.2f} |")
    # ringProblem against tamanho, the walk it is measured by: the full walk's
    # ListaEnc figures, measured on the same list in the same run.
    lines += [
        "",
        "Checking the ring: `ringProblem` against `tamanho` on the same scattered list; "
        "ratio = ringProblem / tamanho.",
        "",
        "| n | ringProblem | tamanho | ratio | fitted: ringProblem / tamanho |",
        "|---:|---:|---:|---:|---|",
    ]
    fitted = (f"{complexity.get(('RingCheck', 'RingProblem'), '?')} / "
              f"{complexity.get(('Walk', 'ListaEnc'), '?')}")
    first = True
    for n in sizes:
        ours = times.get(("RingCheck", n), {}).get("RingProblem")
        theirs = times.get(("Walk", n), {}).get("ListaEnc")
        if ours is not None and theirs is not None:
            lines.append(f"| {n} | {format_ns(ours)} | {format_ns(theirs)} | "
                         f"{ours / theirs:.2f} | {fitted if first else ''} |")
            first = False
    with open(os.path.join(outdir, "table.md"), "w") as table:
        table.write("\n".join(lines) + "\n")


def format_ns(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


if __name__ == "__main__":
    main()
