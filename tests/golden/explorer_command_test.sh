#!/usr/bin/env bash
# The explorer built without CMake, by the one g++ command the README and the
# LEIAME give, in a copy of the project's list/ and driver/: it must run the
# golden session as the CMake build does (its drawing, its messages, its
# status). Skips (exit 77) without g++.
# Usage: explorer_command_test.sh SOURCE_DIR WORK [COMPILER [RUNNER...]]
# With COMPILER, the same with that compiler in place of g++, the program
# started through RUNNER. For Windows (MinGW's g++, run under Wine) the
# command is the one with -static: the program must import only DLLs of
# Windows itself and start with no folder of the compiler's runtime on the
# PATH, as on a double-click; its output is expected with CRLF line ends, its
# help is /? too, and a reader that closes the pipe (which the C runtime
# reports as EINVAL) stops it quietly.
set -euo pipefail
root="$1" work="$2"
compiler="${3:-g++}"
runner=("${@:4}")
command -v "$compiler" >/dev/null 2>&1 || { echo "$compiler is not installed; skipping"; exit 77; }
machine="$("$compiler" -dumpmachine)"
windows=0
[[ "$machine" == *mingw* ]] && windows=1
commands="$(grep -xE 'g\+\+ -std=c\+\+17 .* -o exploraduplaenc( -static)?' "$root/README.md")" ||
  { echo "README.md no longer shows the g++ command for the explorer"; exit 1; }
if ((windows)); then
  build_line="$(grep -m1 -E ' -static$' <<<"$commands")" ||
    { echo "README.md shows no Windows g++ command with -static for the explorer"; exit 1; }
else
  build_line="$(grep -m1 -vE ' -static$' <<<"$commands")" ||
    { echo "README.md shows no g++ command without -static for the explorer"; exit 1; }
fi
grep -qxF -- "$build_line" "$root/docs/LEIAME.md" ||
  { echo "docs/LEIAME.md shows another command than the README: $build_line"; exit 1; }
rm -rf "$work"
mkdir -p "$work/list" "$work/driver"
cp "$root"/list/*.h "$root"/list/*.cpp "$work/list/"
cp "$root"/driver/*.h "$root"/driver/*.cpp "$work/driver/"
cd "$work"
read -r -a words <<<"$build_line"
words[0]="$compiler"
echo "${words[*]}"
"${words[@]}"
program=./exploraduplaenc
golden="$root/tests/golden/explorer"
expected="$golden/sessao.desenho.txt" expected_errors="$golden/sessao.erros.txt"
if ((windows)); then
  program=./exploraduplaenc.exe
  sed 's/$/\r/' "$expected" >expected-crlf.txt
  sed 's/$/\r/' "$expected_errors" >errors-crlf.txt
  expected=expected-crlf.txt expected_errors=errors-crlf.txt
  imports="$("$machine-objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')"
  [[ -n "$imports" ]] || { echo "objdump found no imported DLL in $program"; exit 1; }
  system='^(kernel32|msvcrt|ucrtbase|user32|advapi32|shell32|ws2_32|ntdll|bcrypt|api-ms-win-[a-z0-9-]+)\.dll$'
  if foreign="$(grep -viE "$system" <<<"$imports")"; then
    echo "$program needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"
    exit 1
  fi
  echo "imports only: $(tr '\n' ' ' <<<"$imports")"
  bare=()
  for word in "${runner[@]}"; do
    [[ "$word" == --dlls=* ]] || bare+=("$word")
  done
  runner=(env -u WINEPATH "${bare[@]}")
fi
status=0
"${runner[@]}" "$program" "$golden/sessao.txt" >output.txt 2>errors.txt || status=$?
cmp output.txt "$expected" || { echo "the explorer built so draws the session otherwise"; exit 1; }
cmp errors.txt "$expected_errors" || { echo "the explorer built so says otherwise:"; cat errors.txt; exit 1; }
[[ "$status" == 1 ]] || { echo "the session's status is $status, not 1"; exit 1; }
# Without the traced library, passos says how to get it.
status=0
printf 'passos\n' | "${runner[@]}" "$program" >output.txt 2>errors.txt || status=$?
grep -q "passos: este explorador foi construído sem o rastreio" errors.txt && [[ "$status" == 1 ]] ||
  { echo "passos in the explorer built so: status $status"; cat errors.txt; exit 1; }
if ((windows)); then
  "${runner[@]}" "$program" '/?' >output.txt
  sed 's/$/\r/' "$golden/ajuda.txt" | cmp output.txt - || { echo "/? is not the help"; exit 1; }
  # 3000 lines, of which `head -c 1` reads one byte: the explorer meets the
  # closed pipe long before its end, and says nothing of it.
  for i in $(seq 3000); do echo "inserir $i x"; done >long.txt
  status=0
  { "${runner[@]}" "$program" long.txt 2>pipe-errors.txt || echo "$?" >pipe-status.txt; } | head -c 1 >/dev/null
  [[ ! -s pipe-errors.txt && "$(cat pipe-status.txt 2>/dev/null)" == 1 ]] ||
    { echo "a closed pipe: status $(cat pipe-status.txt 2>/dev/null), said:"; cat pipe-errors.txt; exit 1; }
fi
echo "the explorer builds with the README's one g++ command and runs the session as the CMake build does"
