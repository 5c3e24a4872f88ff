"""passos through gdb's machine interface, as VS Code's debug console sends
a typed command: `-interpreter-exec console "passos ..."` on a student's
removal (tests/debugger/students.cpp). What passos writes arrives as console
records, between gdb's own (*running and *stopped for each line, which an
IDE follows); they are compared with what the same passos writes in gdb
-batch (the expected transcript's case of the same name).

Usage: passos_mi.py PROGRAM DEBUG_PY EXPECTED
Exits 77, saying why, where gdb is missing or may not trace.
"""

import os
import re
import shutil
import subprocess
import sys

CASE = "=== the same in English"


def expected_lines(path):
    with open(path, encoding="utf-8") as f:
        text = f.read().split("\n")
    start = text.index(CASE) + 1
    end = next(i for i in range(start, len(text)) if text[i].startswith("=== "))
    return text[start:end]


def unescape(record):
    """A console record's text: ~"..." with C escapes, UTF-8 as octal bytes."""
    body = record[2:-1]
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            n = body[i + 1]
            if n in "01234567":
                out.append(int(body[i + 1 : i + 4], 8))
                i += 4
                continue
            out += {"n": b"\n", "t": b"\t", '"': b'"', "\\": b"\\"}.get(n, n.encode())
            i += 2
            continue
        out += c.encode("utf-8")
        i += 1
    return out.decode("utf-8")


def main():
    program, debug_py, expected = sys.argv[1:4]
    if shutil.which("gdb") is None:
        print("skipped: gdb is not installed (Debian: gdb)")
        return 77
    env = dict(os.environ, LC_ALL="C.UTF-8")
    gdb = subprocess.Popen(
        ["gdb", "--interpreter=mi2", "-nx", "-iex", "source " + debug_py, "--args", program, "certo"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
        # In the sources' folder: a build that maps its folder to "." in the
        # debug information (Debian's) names ./tests/debugger/students.cpp.
        cwd=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
    )

    def command(line, until):
        gdb.stdin.write(line + "\n")
        gdb.stdin.flush()
        seen = []
        while True:
            reply = gdb.stdout.readline()
            if not reply:
                raise SystemExit("gdb ended after %r:\n%s" % (line, "".join(seen)))
            seen.append(reply.rstrip("\n"))
            if until(reply):
                return seen

    try:
        command("-break-insert remove_certo", lambda r: r.startswith("^"))
        seen = command("-exec-run", lambda r: r.startswith("*stopped") or r.startswith("^error"))
        if any("ptrace" in r or "not permitted" in r for r in seen):
            print("skipped: gdb may not trace a process here")
            return 77
        # MI answers ^running at the first line passos runs; passos's last
        # line says how it ended.
        seen = command('-interpreter-exec console "passos inicio prox ant valor"',
                       lambda r: r.startswith('~"passos: the function') or r.startswith("^error"))
        command("-gdb-exit", lambda r: r.startswith("^exit"))
    finally:
        gdb.kill()
        gdb.wait()
    if seen[-1].startswith("^error"):
        print("\n".join(seen))
        print("passos failed through MI")
        return 1
    # gdb's console also echoes the line each `next` stops at, and the
    # caller's frame on the return ("38\t    p->ant...", "main (...) at"):
    # an IDE shows them too; they are gdb's, not passos's.
    text = "".join(unescape(r) for r in seen if r.startswith('~"'))
    text = re.sub(r"(?m)^(\d+\t.*|\w+ \(.*\) at .*:\d+)\n", "", text)
    text = re.sub(r"0x[0-9a-f]{6,}", "0xADDR", text)
    # The count of lines run differs between compilers; the transcript has N.
    text = re.sub(r"(after|após) [0-9]+ (lines|linhas)", r"\1 N \2", text)
    # So does the line a function's first stop is on (its brace or its first
    # statement).
    text = re.sub(r"(a partir da linha|from line) [0-9]+;", r"\1 N;", text)
    shown = [line for line in text.split("\n") if line]
    want = expected_lines(expected)
    if shown != want:
        print("through MI, passos wrote:")
        print("\n".join(shown))
        print("and gdb -batch writes:")
        print("\n".join(want))
        return 1
    print("passos through MI writes what it writes in gdb -batch (%d lines)" % len(shown))
    return 0


if __name__ == "__main__":
    sys.exit(main())
