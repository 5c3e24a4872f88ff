#!/usr/bin/env bash
# The README's first example, built as the README says without CMake: the
# four files of list/ and the example in one folder, the README's own g++
# command, and the output compared byte for byte. Skips (exit 77) without g++.
# Usage: example_test.sh SOURCE_DIR WORK [COMPILER [RUNNER...]]
# With COMPILER, the same with that compiler in place of g++, the program
# started through RUNNER. For Windows (MinGW's g++, run under Wine) the
# command is the README's Windows one, which makes a standalone .exe: it must
# import only DLLs of Windows itself and start with no folder of the
# compiler's runtime on the PATH, as on a double-click; its output is
# expected with CRLF line ends.
set -euo pipefail
root="$1" work="$2"
compiler="${3:-g++}"
runner=("${@:4}")
command -v "$compiler" >/dev/null 2>&1 || { echo "$compiler is not installed; skipping"; exit 77; }
machine="$("$compiler" -dumpmachine)"
windows=0
[[ "$machine" == *mingw* ]] && windows=1
commands="$(grep -xE 'g\+\+ -std=c\+\+17 exemplo\.cpp .*' "$root/README.md")" ||
  { echo "README.md no longer shows the g++ command for the example"; exit 1; }
if ((windows)); then
  build_line="$(grep -m1 -E ' -static( |$)' <<<"$commands")" ||
    { echo "README.md shows no Windows g++ command with -static for the example"; exit 1; }
else
  build_line="$(grep -m1 -vE ' -static( |$)' <<<"$commands")" ||
    { echo "README.md shows no g++ command without -static for the example"; exit 1; }
fi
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
if ((windows)); then
  program=./exemplo.exe
  sed 's/$/\r/' "$expected" >expected-crlf.txt
  expected=expected-crlf.txt
  # The DLLs it imports: Windows' own only, none of the compiler's
  # (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll).
  imports="$("$machine-objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')"
  [[ -n "$imports" ]] || { echo "objdump found no imported DLL in $program"; exit 1; }
  system='^(kernel32|msvcrt|ucrtbase|user32|advapi32|shell32|ws2_32|ntdll|bcrypt|api-ms-win-[a-z0-9-]+)\.dll$'
  if foreign="$(grep -viE "$system" <<<"$imports")"; then
    echo "$program needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"
    exit 1
  fi
  echo "imports only: $(tr '\n' ' ' <<<"$imports")"
  # Started with no folder of the runtime on Wine's PATH.
  bare=()
  for word in "${runner[@]}"; do
    [[ "$word" == --dlls=* ]] || bare+=("$word")
  done
  runner=(env -u WINEPATH "${bare[@]}")
fi
"${runner[@]}" "$program" >output.txt
cmp output.txt "$expected"
echo "the README's example builds with its command and prints what the README shows"
