"""gdb's machine interface, as VS Code's C++ extension drives it: a variable
object for the list, its children (the verdict [ring] first, then the
elements), an element's children, then a link broken from the console, the
update, and the children again, in the same places.

Usage: mi_test.py PROGRAM DEBUG_PY EXPECTED
Prints what the variable objects show, addresses normalised, and compares it
with EXPECTED. Exits 77, saying why, where gdb is missing or may not trace.
"""

import os
import re
import shutil
import subprocess
import sys


def main():
    program, debug_py, expected = sys.argv[1:4]
    if shutil.which("gdb") is None:
        print("skipped: gdb is not installed (Debian: gdb)")
        return 77
    env = dict(os.environ, LC_ALL="C.UTF-8")
    gdb = subprocess.Popen(
        ["gdb", "--interpreter=mi2", "-nx", "-iex", "source " + debug_py, program],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        env=env,
    )

    def command(line, wait_for="^"):
        """Sends one command; the record that answers it (the first line
        starting with `wait_for`)."""
        gdb.stdin.write(line + "\n")
        gdb.stdin.flush()
        seen = []
        while True:
            reply = gdb.stdout.readline()
            if not reply:
                raise SystemExit("gdb ended after %r:\n%s" % (line, "".join(seen)))
            seen.append(reply)
            if reply.startswith("^error"):
                return reply.rstrip("\n")
            if reply.startswith(wait_for):
                return reply.rstrip("\n")

    shown = []

    def children(varobj):
        reply = command("-var-list-children --all-values " + varobj)
        shown.append("-var-list-children " + varobj)
        for name, value, kind in re.findall(
            r'child=\{name="([^"]*)",exp="[^"]*",numchild="[^"]*",'
            r'value="((?:[^"\\]|\\.)*)",type="([^"]*)"',
            reply,
        ):
            shown.append("  %s = %s" % (name, value))
        if "children=" not in reply:
            shown.append("  " + reply)

    command("-enable-pretty-printing")
    command("-break-insert pause")
    stopped = command("-exec-run", "*stopped")
    if "breakpoint-hit" not in stopped:
        print("skipped: gdb may not trace a process here:", stopped)
        return 77
    command("-stack-select-frame 1")
    reply = command("-var-create L * lista")
    shown.append("-var-create L * lista")
    shown.append("  " + re.sub(r',thread-id="\d+"', "", reply))
    children("L")
    children("L.[0]")
    command('-interpreter-exec console "set var lista.head->next->next->prev = 0"')
    reply = command("-var-update --all-values *")
    shown.append("-var-update --all-values *")
    for name, value in re.findall(r'name="([^"]*)",value="((?:[^"\\]|\\.)*)"', reply):
        shown.append("  %s = %s" % (name, value))
    children("L")
    children("L.[1]")
    command('-interpreter-exec console "set var lista.head->next->next->next = 0"')
    command("-var-update --all-values *")
    children("L")
    command("-gdb-exit")
    gdb.wait(timeout=30)

    text = re.sub(r"0x[0-9a-f]{6,}", "0xADDR", "\n".join(shown) + "\n")
    with open(expected, encoding="utf-8") as f:
        wanted = f.read()
    if text != wanted:
        sys.stdout.write(text)
        print("the machine interface shows otherwise than %s (above)" % expected)
        return 1
    print("gdb --interpreter=mi: the verdict and the elements as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
