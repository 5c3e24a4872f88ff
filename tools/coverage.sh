#!/usr/bin/env bash
# Line and branch coverage of list/ by the whole test suite (Clang
# source-based coverage). Prints the report and fails unless every line and at
# least 95% of the branches of the library ran.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/coverage
cmake --preset coverage >/dev/null
cmake --build --preset coverage
rm -rf "$build/profiles"
mkdir -p "$build/profiles"
LLVM_PROFILE_FILE="$PWD/$build/profiles/%p-%m.profraw" ctest --preset coverage >"$build/ctest.log" ||
  { cat "$build/ctest.log"; exit 1; }
llvm-profdata merge -sparse "$build"/profiles/*.profraw -o "$build/merged.profdata"

objects=("$build/tests/listaduplaenc_tests")
llvm-cov report "${objects[@]}" -instr-profile="$build/merged.profdata" \
  -show-branch-summary list/listaduplaenc.cpp | tee "$build/report.txt"
llvm-cov show "${objects[@]}" -instr-profile="$build/merged.profdata" -show-branches=count \
  -show-line-counts-or-regions list/listaduplaenc.cpp >"$build/listaduplaenc.cpp.txt"

# TOTAL columns: regions, missed, cover, functions, missed, executed, lines,
# missed, cover, branches, missed, cover.
read -r line_missed branch_cover < <(awk '/^TOTAL/ {print $9, $13}' "$build/report.txt")
echo "lines missed: $line_missed, branches covered: $branch_cover"
awk -v missed="$line_missed" -v cover="${branch_cover%\%}" \
  'BEGIN { exit !(missed == 0 && cover >= 95) }' ||
  { echo "coverage below the bar (every line, 95% of branches); see $build/listaduplaenc.cpp.txt"; exit 1; }
