#!/usr/bin/env bash
# Fills the generated blocks of README.md, MAINTAINERS.md and docs/LEIAME.md
# from the files they show, so that nothing in them is copied by hand. A
# block runs from
#   <!-- begin FILE -->   to   <!-- end FILE -->
# and holds FILE as it stands; "begin LANG FILE" (text, cpp, ...) puts it in
# a ```LANG fence. With --check, fails (and says which block) unless every
# block already holds its file.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - "${1:-}" <<'PY'
import re
import sys

check = sys.argv[1] == "--check"
block = re.compile(r"(<!-- begin (?:(\w+) )?(\S+) -->\n)(.*?)(<!-- end \3 -->)", re.S)
stale = []
total = 0


def fill(match):
    begin, fence, path, old, end = match.groups()
    body = open(path).read()
    if fence:
        body = "```" + fence + "\n" + body + "```\n"
    if body != old:
        stale.append(path)
    return begin + body + end


for document in ("README.md", "MAINTAINERS.md", "docs/LEIAME.md"):
    text = open(document).read()
    updated, count = block.subn(fill, text)
    total += count
    if not check:
        open(document, "w").write(updated)
if total == 0:
    sys.exit("no generated block found")
if check:
    if stale:
        sys.exit("these files are not shown as they are: " + ", ".join(stale) +
                 "; run tools/readme.sh")
    print(f"README and the other pages: {total} generated blocks, each as its file has it")
else:
    print(f"README and the other pages: {total} generated blocks filled")
PY
