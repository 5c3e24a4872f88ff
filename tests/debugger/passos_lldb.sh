#!/usr/bin/env bash
# passos in lldb on the students' functions (tests/debugger/students.cpp):
# each case of the gdb transcript that lldb runs the same way is run in lldb,
# and what passos writes must be what it writes in gdb (the transcript's
# case of the same title, without what gdb's own commands showed after it).
# Skips (77), saying why, where lldb is missing or may not trace a process.
#
# Usage: passos_lldb.sh PROGRAM DEBUG_PY WORK EXPECTED
set -uo pipefail
program="$1" debug_py="$2" work="$3" expected="$4"
export LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
command -v lldb >/dev/null || { echo "skipped: lldb is not installed (Debian: lldb)"; exit 77; }
# Debian's lldb finds its Python module only when told where it is.
for dir in /usr/lib/llvm-*/lib/python3*/dist-packages; do
  [[ -f "$dir/lldb/__init__.py" ]] && export PYTHONPATH="$dir${PYTHONPATH:+:$PYTHONPATH}"
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# lldb runs in the sources' folder: a build that maps its folder to "." in the
# debug information (Debian's, with -ffile-prefix-map) names the students'
# source ./tests/debugger/students.cpp, which passos reads for each line.
sources="$(cd "$(dirname "$0")/../.." && pwd)"

normalise() {
  sed -E -e 's/0x[0-9a-f]{6,}/0xADDR/g' -e 's/(after|após) [0-9]+ (lines|linhas)/\1 N \2/' \
    -e 's/(a partir da linha|from line) [0-9]+;/\1 N;/'
}
# case_ TITLE FUNCTION ARGUMENT LLDB-COMMANDS... (the last one passos)
case_() {
  local title="$1" function="$2" argument="$3"
  shift 3
  local commands=(-o "command script import $debug_py" -o "breakpoint set --name $function"
    -o "process launch")
  for line in "$@"; do commands+=(-o "$line"); done
  echo "=== $title" >>shown.txt
  echo "=== $title" >>expected.txt
  (cd "$sources" && lldb --no-lldbinit --batch "${commands[@]}" -o "process kill" -- "$program" \
    "$argument") >raw.txt 2>&1
  if grep -qiE "ptrace|Operation not permitted|error: process launch failed" raw.txt; then
    echo "skipped: lldb may not trace a process here:"
    grep -iE "ptrace|not permitted|launch failed" raw.txt | head -n 3
    exit 77
  fi
  # From the passos command to lldb's next prompt.
  sed -n "/^(lldb) ${*: -1}\$/,/^(lldb) process kill/p" raw.txt | sed '1d;$d' | normalise |
    grep -v '^$' >>shown.txt
  awk -v t="=== $title" '$0 == t { on = 1; next } /^=== / { on = 0 } on' "$expected" |
    grep -v -E $'^(#[0-9]|[0-9]+\t|$)' >>expected.txt
}

case_ "a correct removal from the middle, in Portuguese" remove_certo certo \
  "listaduplaenc-language portuguese" "passos inicio prox ant valor"
case_ "the same in English" remove_certo certo "passos inicio prox ant valor"
case_ "a removal that forgets the prev" remove_sem_ant sem_ant \
  "listaduplaenc-language portuguese" "passos inicio prox ant valor"
case_ "a removal that deletes before relinking" remove_apaga_antes apaga_antes \
  "listaduplaenc-language portuguese" "passos inicio prox ant valor"
case_ "an insertion at the end" insere_fim insere \
  "listaduplaenc-language portuguese" "passos inicio prox ant valor"
case_ "a loop that walks the ring: many lines, no write" conta conta \
  "passos inicio prox ant valor"
case_ "the same, stopped by the limit of lines" conta conta \
  "listaduplaenc-passos-limite 3" "passos inicio prox ant valor"
case_ "a ListaEnc: a student's removal of its second element" remove_segundo lista \
  "listaduplaenc-language portuguese" "passos lista"
case_ "a ListaEnc: a student's removal of its first element, through the header node" \
  remove_primeiro_lista lista_primeiro "passos lista"
# lldb names its own limit's command.
sed -i 's/raise it with set listaduplaenc-passos-limite N/raise it with listaduplaenc-passos-limite N/' \
  expected.txt
if ! diff -u expected.txt shown.txt; then
  echo "passos in lldb writes otherwise than in gdb (above: - gdb, + lldb)"
  exit 1
fi
echo "passos in lldb writes what it writes in gdb"
