#!/usr/bin/env bash
# The README's first example, built as the README says without CMake: the
# four files of list/ and the example in one folder, the README's own g++
# command, and the output compared byte for byte. Skips (exit 77) without g++.
# Usage: example_test.sh SOURCE_DIR WORK [COMPILER [RUNNER...]]
# With COMPILER, the same command with that compiler in place of g++ (MinGW's
# g++ for Windows), the program started through RUNNER (Wine); a Windows
# program's output is expected with CRLF line ends.
set -euo pipefail
root="$1" work="$2"
compiler="${3:-g++}"
runner=("${@:4}")
command -v "$compiler" >/dev/null 2>&1 || { echo "$compiler is not installed; skipping"; exit 77; }
build_line="$(grep -m1 -xE 'g\+\+ -std=c\+\+17 exemplo\.cpp .*' "$root/README.md")" ||
  { echo "README.md no longer shows the g++ command for the example"; exit 1; }
grep -qxF -- "$build_line" "$root/docs/LEIAME.md" ||
  { echo "docs/LEIAME.md shows another command than the README: $build_line"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cp "$root"/list/listaduplaenc.h "$root"/list/listaduplaenc.cpp "$root"/list/listaduplaenc_inspect.h \
  "$root"/list/listaduplaenc_inspect.cpp "$root"/docs/exemplo/exemplo.cpp "$work"/
cd "$work"
read -r -a words <<<"$build_line"
words[0]="$compiler"
echo "${words[*]}"
"${words[@]}"
program=./exemplo
expected="$root/docs/exemplo/saida.txt"
if [[ -f exemplo.exe ]]; then
  program=./exemplo.exe
  sed 's/$/\r/' "$expected" >expected-crlf.txt
  expected=expected-crlf.txt
fi
"${runner[@]}" "$program" >output.txt
cmp output.txt "$expected"
echo "the README's example builds with its command and prints what the README shows"
