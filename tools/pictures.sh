#!/usr/bin/env bash
# Draws the README's pictures with the explorer, from the scripts kept beside
# them: docs/rings/demonstracao.txt (each step of the demonstration that
# changes the ring) into docs/rings/demonstracao/, and docs/rings/quebrado.txt
# (the broken ring of the README's example) into docs/rings/quebrado/; one
# passo-NNN.dot per command, and passo-NNN.svg from it by Graphviz's dot.
# With --check, draws the DOT sources again into a scratch folder and fails
# unless they equal the committed ones (the DOT text does not depend on the
# Graphviz version; the SVG does).
set -euo pipefail
cd "$(dirname "$0")/.."
rings=docs/rings

cmake --preset dev >/dev/null
cmake --build --preset dev --target exploraduplaenc >/dev/null
explorer=build/dev/driver/exploraduplaenc

draw() {  # SCRIPT DIR
  rm -rf "$2"
  mkdir -p "$2"
  "$explorer" --sem-desenho --dot "$2" "$1" >/dev/null
}

if [[ "${1:-}" == --check ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  for script in "$rings"/*.txt; do
    name="$(basename "$script" .txt)"
    draw "$script" "$scratch/$name"
    for dot in "$scratch/$name"/*.dot; do
      committed="$rings/$name/$(basename "$dot")"
      cmp "$dot" "$committed" || { echo "$committed is not what the explorer draws now: run $0"; exit 1; }
      [[ -f "${committed%.dot}.svg" ]] || { echo "${committed%.dot}.svg is missing: run $0"; exit 1; }
    done
    [[ "$(ls "$scratch/$name" | wc -l)" == "$(ls "$rings/$name"/*.dot | wc -l)" ]] ||
      { echo "$rings/$name holds pictures of steps that are no longer there: run $0"; exit 1; }
  done
  echo "pictures: the committed DOT sources are what the explorer draws"
  exit 0
fi

for script in "$rings"/*.txt; do
  dir="$rings/$(basename "$script" .txt)"
  draw "$script" "$dir"
  for dot in "$dir"/*.dot; do
    dot -Tsvg "$dot" -o "${dot%.dot}.svg"
  done
done
echo "wrote $rings/*/passo-*.dot and .svg"
