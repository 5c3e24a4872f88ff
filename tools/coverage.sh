#!/usr/bin/env bash
# Line and branch coverage of list/ by the whole test suite (Clang
# source-based coverage). Prints the report and fails unless every line and at
# least 95% of the branches of the library ran.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/coverage
sources=(list/listaduplaenc.cpp list/listaduplaenc_inspect.cpp list/listaduplaenc_svg.cpp)
cmake --preset coverage >/dev/null
cmake --build --preset coverage
rm -rf "$build/profiles"
mkdir -p "$build/profiles"
LLVM_PROFILE_FILE="$PWD/$build/profiles/%p-%m.profraw" ctest --preset coverage >"$build/ctest.log" ||
  { cat "$build/ctest.log"; exit 1; }
llvm-profdata merge -sparse "$build"/profiles/*.profraw -o "$build/merged.profdata"

objects=("$build/tests/listaduplaenc_tests")
llvm-cov report "${objects[@]}" -instr-profile="$build/merged.profdata" \
  -show-branch-summary "${sources[@]}" | tee "$build/report.txt"
for source in "${sources[@]}"; do
  llvm-cov show "${objects[@]}" -instr-profile="$build/merged.profdata" -show-branches=count \
    -show-line-counts-or-regions "$source" >"$build/$(basename "$source").txt"
done
llvm-cov export "${objects[@]}" -instr-profile="$build/merged.profdata" -summary-only \
  "${sources[@]}" >"$build/summary.json"

python3 - "$build/summary.json" <<'PY'
import json
import sys

totals = json.load(open(sys.argv[1]))["data"][0]["totals"]
lines, branches = totals["lines"], totals["branches"]
missed = lines["count"] - lines["covered"]
print(f"lines missed: {missed} of {lines['count']}, "
      f"branches covered: {branches['percent']:.2f}% of {branches['count']}")
if missed != 0 or branches["percent"] < 95:
    sys.exit("coverage below the bar (every line, 95% of branches); see build/coverage/*.cpp.txt")
PY
