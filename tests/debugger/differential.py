"""The debugger's checker against the library's: random rings, each checked
and drawn by the library (ring_images, a C++ program) and, from the same
memory image, by debugger/listaduplaenc_debug.py. Any difference in a verdict
or a picture fails.

Usage: differential.py RING_IMAGES DEBUG_PY [COUNT [SEED]]
"""

import bisect
import importlib.util
import struct
import subprocess
import sys


def load(path):
    sys.dont_write_bytecode = True  # no byte code beside the script in the sources
    spec = importlib.util.spec_from_file_location("listaduplaenc_debug", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def cases(lines):
    case = None
    for line in lines:
        words = line.split()
        if words[0] == "case":
            case = {
                "index": int(words[1]),
                "mode": words[2],
                "language": words[3],
                "names": (words[4], words[5]),
                "nodes": {},
            }
        elif words[0] in ("head", "first"):
            case["start"] = int(words[1], 16)
        elif words[0] == "node":
            address, next_, prev = (int(w, 16) for w in words[1:4])
            case["nodes"][address] = (next_, prev, words[4], words[5])
        elif words[0] == "problem":
            case["problem"] = b"" if words[1] == "-" else bytes.fromhex(words[1])
        elif words[0] == "dot":
            case["dot"] = bytes.fromhex(words[1])
            yield case


# The image's nodes as the debuggers read them: 32 bytes each, next at 8 and
# prev at 16, read in blocks of 16 bytes, so that a node's links lie across
# two blocks; memory outside the nodes cannot be read.
NODE_SIZE, NEXT_OFFSET, PREV_OFFSET, BLOCK = 32, 8, 16, 16


def memory_links(debug, nodes):
    spans = []  # [start, end, bytes] of nodes side by side
    for address in sorted(nodes):
        data = (
            bytes(NEXT_OFFSET)
            + struct.pack("<QQ", nodes[address][0], nodes[address][1])
            + bytes(NODE_SIZE - PREV_OFFSET - 8)
        )
        if spans and spans[-1][1] == address:
            spans[-1][1] += NODE_SIZE
            spans[-1][2] += data
        else:
            spans.append([address, address + NODE_SIZE, data])
    starts = [span[0] for span in spans]

    def read(address, size):
        i = bisect.bisect_right(starts, address) - 1
        if i < 0 or address + size > spans[i][1]:
            return None
        return bytes(spans[i][2][address - spans[i][0] : address - spans[i][0] + size])

    return debug.Memory(read, 8, True, NEXT_OFFSET, PREV_OFFSET, BLOCK).links


def python_side(debug, case):
    """What the debugger's checker says and draws for the case's memory."""
    nodes = case["nodes"]
    links = memory_links(debug, nodes)

    mode, language = case["mode"], case["language"]
    if mode == "list":

        def key(address):
            return int(nodes[address][2])

        def info(address):
            text = nodes[address][3]
            return b"" if text == "-" else bytes.fromhex(text)

        problem = debug.list_problem(links, case["start"], key, None, language)
        dot = debug.list_dot(links, case["start"], key, info, None, language)
        return problem.encode(), dot
    sentinel = mode.endswith("s")
    members = {"own0": [], "own1": ["valor"], "own2": ["valor", "peso"]}[mode.rstrip("s")]

    def pairs(address):
        values = {"valor": nodes[address][2], "peso": nodes[address][3]}
        return [(member, values[member]) for member in members]

    name = (lambda a: debug.fields_name(pairs(a))) if members else None
    label = (lambda a: debug.fields_label(pairs(a))) if members else None
    words = debug.Words(language, *case["names"], sentinel)
    problem = debug.ring_problem(links, case["start"], name, None, words)
    dot = debug.ring_dot(links, case["start"], label, None, words)
    return problem.encode(), dot


def main():
    program, debug_py = sys.argv[1], sys.argv[2]
    count = sys.argv[3] if len(sys.argv) > 3 else "20000"
    seed = sys.argv[4] if len(sys.argv) > 4 else "20261224"
    debug = load(debug_py)
    output = subprocess.run([program, count, seed], check=True, capture_output=True, text=True)
    total = differences = broken = 0
    for case in cases(output.stdout.splitlines()):
        total += 1
        broken += case["problem"] != b""
        problem, dot = python_side(debug, case)
        compared = (("verdict", case["problem"], problem), ("DOT", case["dot"], dot))
        for what, library, debugger in compared:
            if library != debugger:
                differences += 1
                if differences <= 5:
                    where = (case["index"], case["mode"], seed, what)
                    print("ring %d (%s), seed %s: the %s differs" % where)
                    print("  library:  %r" % library)
                    print("  debugger: %r" % debugger)
    print("%d rings (%d broken), seed %s: %d differences" % (total, broken, seed, differences))
    if total != int(count):
        print("expected %s rings" % count)
        return 1
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
