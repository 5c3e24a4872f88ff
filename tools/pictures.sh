#!/usr/bin/env bash
# Draws the README's pictures of the demonstration's list with the library's
# own writeDot: docs/rings/*.dot, and *.svg from them by Graphviz's dot.
# With --check, draws the DOT sources again into a scratch folder and fails
# unless they equal the committed ones (the DOT text does not depend on the
# Graphviz version; the SVG does).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/rings
build=build/dev

cmake --preset dev >/dev/null
cmake --build --preset dev --target listaduplaenc >/dev/null
program="$build/ring_pictures"
c++ -std=c++17 -Ilist tools/ring_pictures.cpp "$build/list/liblistaduplaenc.a" -o "$program"

if [[ "${1:-}" == --check ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  "$program" "$scratch"
  for dot in "$scratch"/*.dot; do
    name="$(basename "$dot")"
    cmp "$dot" "$out/$name" || { echo "$out/$name is not what writeDot draws now: run $0"; exit 1; }
    [[ -f "$out/${name%.dot}.svg" ]] || { echo "$out/${name%.dot}.svg is missing: run $0"; exit 1; }
  done
  echo "pictures: the committed DOT sources are what the library draws"
  exit 0
fi

mkdir -p "$out"
"$program" "$out"
for dot in "$out"/*.dot; do
  dot -Tsvg "$dot" -o "${dot%.dot}.svg"
done
echo "wrote $out/*.dot and $out/*.svg"
