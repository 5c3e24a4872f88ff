#!/usr/bin/env bash
# Fills the README's generated blocks from the files they show, so that
# nothing in it is copied by hand. A block runs from
#   <!-- begin FILE -->   to   <!-- end FILE -->
# and holds FILE as it stands; "begin text FILE" puts it in a ```text fence.
# With --check, fails (and says which block) unless every block already
# holds its file.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - "${1:-}" <<'PY'
import re
import sys

check = sys.argv[1] == "--check"
readme = open("README.md").read()
block = re.compile(r"(<!-- begin (text )?(\S+) -->\n)(.*?)(<!-- end \3 -->)", re.S)
stale = []


def fill(match):
    begin, fenced, path, old, end = match.groups()
    body = open(path).read()
    if fenced:
        body = "```text\n" + body + "```\n"
    if body != old:
        stale.append(path)
    return begin + body + end


updated, count = block.subn(fill, readme)
if count == 0:
    sys.exit("README.md has no generated block")
if check:
    if stale:
        sys.exit("README.md does not show these files as they are: " + ", ".join(stale) +
                 "; run tools/readme.sh")
    print(f"README: {count} generated blocks, each as its file has it")
else:
    open("README.md", "w").write(updated)
    print(f"README: {count} generated blocks filled")
PY
