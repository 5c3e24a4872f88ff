#!/usr/bin/env python3
"""Plants small faults in list/, one at a time, and runs the whole suite on
each: a fault the suite does not notice is a survivor.

Each fault changes one place of code (not a comment, not a text between
quotes): a comparison or logical operator turned round, `next` for `prev`, a
constant off by one, `true` for `false`, a negation dropped, a statement
removed. A fault that does not compile is stillborn and not counted.

Usage: tools/mutants.py [--jobs N] [--build-jobs N] [--only REGEX]
                        [--sample N] [--seed S] [FILE...]
Writes build/mutants/report.txt (one line a fault: caught, survived or
stillborn) and prints the survivors. Each worker builds a copy of the tree
in build/mutants/wN with the dev settings, warnings not errors, with at most
--build-jobs compilers at once. --sample plants N faults drawn at random
(from --seed) instead of all of them.

tools/mutants-survivors.txt, beside this script, is the project's account of
the faults the suite lets through: one line a fault, as the report writes its
mutated code, then " :: " and why it is equivalent (or which test catches it
now). A survivor listed there is reported as known; one that is not is new,
and the script ends with status 1 when there is any.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILES = [
    "list/listaduplaenc.cpp",
    "list/listaduplaenc.h",
    "list/listaduplaenc_inspect.cpp",
    "list/listaduplaenc_inspect.h",
    "list/listaduplaenc_svg.cpp",
    "list/listaduplaenc_svg.h",
    "list/listaduplaenc_trace.cpp",
    "list/listaduplaenc_trace.h",
]
KNOWN = os.path.join(ROOT, "tools", "mutants-survivors.txt")

# (name, pattern, replacement as for re.Match.expand)
RULES = [
    ("== to !=", r"==", "!="),
    ("!= to ==", r"!=", "=="),
    ("<= to <", r" <= ", " < "),
    (">= to >", r" >= ", " > "),
    ("< to <=", r" < ", " <= "),
    ("> to >=", r" > ", " >= "),
    ("&& to ||", r" && ", " || "),
    ("|| to &&", r" \|\| ", " && "),
    ("next to prev", r"(?<=->)next\b", "prev"),
    ("prev to next", r"(?<=->)prev\b", "next"),
    ("next() to prev()", r"\b(ring_?)\.next\(", r"\1.prev("),
    ("prev() to next()", r"\b(ring_?)\.prev\(", r"\1.next("),
    ("Link::next to Link::prev", r"Link::next\b", "Link::prev"),
    ("Link::prev to Link::next", r"Link::prev\b", "Link::next"),
    ("true to false", r"\btrue\b", "false"),
    ("false to true", r"\bfalse\b", "true"),
    ("++ to --", r"\+\+", "--"),
    ("-- to ++", r"--", "++"),
    ("+ to -", r" \+ (?=\d)", " - "),
    ("- to +", r" - (?=\d)", " + "),
    ("0 to 1", r"(?<![\w.])0(?![\w.x])", "1"),
    ("1 to 0", r"(?<![\w.])1(?![\w.])", "0"),
    ("1 to 2", r"(?<![\w.])1(?![\w.])", "2"),
    ("2 to 1", r"(?<![\w.])2(?![\w.])", "1"),
    ("3 to 2", r"(?<![\w.])3(?![\w.])", "2"),
    ("drop !", r"!(?!=)", ""),
]


def mask(line):
    """The line with texts between quotes and any comment blanked out, so
    that rules match code only; same length as the line."""
    out = []
    i = 0
    quote = None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out.append("  ")
                i += 2
                continue
            out.append(" " if c != quote else c)
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)[: len(line)]


def faults(path):
    text = open(os.path.join(ROOT, path)).read().split("\n")
    found = []
    in_comment_block = False
    for number, line in enumerate(text):
        stripped = line.strip()
        if stripped.startswith("#") or not stripped or stripped.startswith("//"):
            continue
        if "/*" in stripped:
            in_comment_block = True
        if in_comment_block:
            if "*/" in stripped:
                in_comment_block = False
            continue
        code = mask(line)
        if "template <" in code or "#include" in code or "cppcheck" in line:
            continue
        for name, pattern, replacement in RULES:
            for match in re.finditer(pattern, code):
                mutated = line[: match.start()] + match.expand(replacement) + line[match.end():]
                found.append((path, number, name, mutated))
        if stripped.endswith(";") and not stripped.startswith(("return", "using", "}")) \
                and "(" in code and not re.match(r"^\s*(static|constexpr|[\w:<>]+\s+[\w:]+\()",
                                                 line):
            found.append((path, number, "drop statement", ""))
    return found


lock = threading.Lock()
BUILD_ENV = dict(os.environ)
# The tests left out: lldb's sessions, started by several workers at once,
# show nothing (gdb's, which run the same programs, stay in).
EXCLUDED = "lldb"


def known_survivors():
    """The faults tools/mutants-survivors.txt accounts for, by their report
    key ("FILE rule: mutated code", without the line number)."""
    known = {}
    if os.path.exists(KNOWN):
        for line in open(KNOWN, encoding="utf-8"):
            if line.strip() and not line.startswith("#") and " :: " in line:
                key, why = line.rstrip("\n").split(" :: ", 1)
                known[key.strip()] = why
    return known


def key_of(path, name, mutated):
    return f"{path} {name}: {mutated.strip() or '(removed)'}"


def prepare(worker):
    tree = os.path.join(ROOT, "build", "mutants", f"w{worker}")
    if not os.path.isdir(tree):
        shutil.copytree(ROOT, tree, ignore=shutil.ignore_patterns("build", ".git"))
    build = os.path.join(tree, "build")
    subprocess.run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DCMAKE_CXX_COMPILER=g++", "-DLISTADUPLAENC_WARNINGS_AS_ERRORS=OFF"],
                   check=True, stdout=subprocess.DEVNULL, env=BUILD_ENV)
    subprocess.run(["cmake", "--build", build], check=True, stdout=subprocess.DEVNULL,
                   env=BUILD_ENV)
    return tree


def run(tree, fault):
    path, number, name, mutated = fault
    target = os.path.join(tree, path)
    original = open(os.path.join(ROOT, path)).read()
    lines = original.split("\n")
    lines[number] = mutated
    with open(target, "w") as out:
        out.write("\n".join(lines))
    try:
        build = subprocess.run(["cmake", "--build", os.path.join(tree, "build")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=BUILD_ENV)
        if build.returncode != 0:
            return "stillborn"
        build_dir = os.path.join(tree, "build")
        test = subprocess.run(["ctest", "-j3", "--timeout", "60", "--stop-on-failure",
                               "-E", EXCLUDED],
                              cwd=build_dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if test.returncode == 0:
            return "survived"
        # A test that failed must fail again, alone: on a loaded machine a
        # test that waits for a terminal or a browser may fail by itself, and
        # must not pass a fault off as caught.
        again = subprocess.run(["ctest", "--rerun-failed", "--timeout", "120", "-E", EXCLUDED],
                               cwd=build_dir,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if again.returncode == 0:
            return "survived"
        failed = re.findall(r"^\s*\d+ - (\S+) \(", again.stdout, re.MULTILINE)
        return "caught" + (f" by {failed[0]}" if failed else "")
    finally:
        with open(target, "w") as out:
            out.write(original)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 3))
    parser.add_argument("--build-jobs", type=int, default=4)
    parser.add_argument("--only", default="")
    parser.add_argument("--sample", type=int, default=0)
    parser.add_argument("--seed", type=int, default=20261231)
    parser.add_argument("files", nargs="*", default=FILES)
    args = parser.parse_args()
    BUILD_ENV["CMAKE_BUILD_PARALLEL_LEVEL"] = str(args.build_jobs)
    todo = [f for path in args.files for f in faults(path)
            if re.search(args.only, f"{f[0]}:{f[1] + 1} {f[2]}")]
    if 0 < args.sample < len(todo):
        todo = sorted(random.Random(args.seed).sample(todo, args.sample))
    print(f"{len(todo)} faults to plant, {args.jobs} at a time", flush=True)
    os.makedirs(os.path.join(ROOT, "build", "mutants"), exist_ok=True)
    trees = list(concurrent.futures.ThreadPoolExecutor(args.jobs).map(prepare, range(args.jobs)))
    free = list(trees)
    results = []

    def one(fault):
        with lock:
            tree = free.pop()
        try:
            outcome = run(tree, fault)
        finally:
            with lock:
                free.append(tree)
        path, number, name, mutated = fault
        outcome, _, by = outcome.partition(" by ")
        line = f"{outcome:9} {path}:{number + 1} {name}: {mutated.strip() or '(removed)'}"
        line += f"  [{by}]" if by else ""
        with lock:
            results.append(line)
            print(line, flush=True)
        return outcome

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        outcomes = list(pool.map(one, todo))
    report = os.path.join(ROOT, "build", "mutants", "report.txt")
    with open(report, "w") as out:
        out.write("\n".join(sorted(results, key=lambda l: l[10:])) + "\n")
    for kind in ("caught", "survived", "stillborn"):
        print(f"{kind}: {outcomes.count(kind)}")
    known = known_survivors()
    new = [key_of(f[0], f[2], f[3]) for f, outcome in zip(todo, outcomes)
           if outcome == "survived" and key_of(f[0], f[2], f[3]) not in known]
    print(f"survivors accounted for in {os.path.relpath(KNOWN, ROOT)}: "
          f"{outcomes.count('survived') - len(new)}; not: {len(new)}")
    for key in new:
        print(f"  new: {key}")
    print(f"report: {report}")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
