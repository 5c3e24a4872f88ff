#!/usr/bin/env bash
# passos in gdb -batch on students' functions (tests/debugger/students.cpp):
# each case starts the program on its own function, stops at it, runs
# passos, and what gdb shows from then on is compared with the expected
# transcript, with addresses, the source's folder and the count of lines run
# (which differs between compilers: GCC stops twice on a loop's line where
# Clang stops once) normalised. Skips (77), saying
# why, where gdb is missing or may not trace a process.
#
# Usage: passos_test.sh PROGRAM DEBUG_PY WORK EXPECTED
set -uo pipefail
program="$1" debug_py="$2" work="$3" expected="$4"
# gdb runs in the sources' folder: a build that maps its folder to "." in the
# debug information (Debian's, with -ffile-prefix-map) names the students'
# source ./tests/debugger/students.cpp, which passos reads for each line.
sources="$(cd "$(dirname "$0")/../.." && pwd)"
export LC_ALL=C.UTF-8
command -v gdb >/dev/null || { echo "skipped: gdb is not installed (Debian: gdb)"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# case TITLE FUNCTION ARGUMENT GDB-COMMANDS...: one run of the program.
case_() {
  local title="$1" function="$2" argument="$3"
  shift 3
  local commands=()
  for line in "$@"; do commands+=(-ex "$line"); done
  echo "=== $title"
  (cd "$sources" && gdb -nx -batch -iex "source $debug_py" -ex "break $function" -ex run \
    -ex "echo ---\\n" "${commands[@]}" -ex kill \
    --args "$program" "$argument") >"$work/raw.txt" 2>&1
  if grep -qiE "ptrace|Operation not permitted|could not attach" "$work/raw.txt"; then
    echo "skipped: gdb may not trace a process here:" >&2
    grep -iE "ptrace|not permitted|attach" "$work/raw.txt" | head -n 3 >&2
    exit 77
  fi
  # What the commands showed, without gdb's own lines about the process
  # (nor the report of an undefined-behaviour sanitizer, in such a build).
  sed -n '/^---$/,$p' "$work/raw.txt" | sed 1d | grep -v -e '^\[Inferior ' -e '^Kill the program' -e 'runtime error:' |
    sed -e "s/0x[0-9a-f]\{6,\}/0xADDR/g" -E -e "s#[^ \"]*/students\.cpp#students.cpp#g" \
      -e "s/(after|após) [0-9]+ (lines|linhas)/\1 N \2/" -e "s/(a partir da linha|from line) [0-9]+;/\1 N;/"
}

{
  case_ "a correct removal from the middle, in Portuguese" remove_certo certo \
    "set listaduplaenc-language portuguese" "passos inicio prox ant valor"
  case_ "the same in English" remove_certo certo "passos inicio prox ant valor"
  case_ "a removal that forgets the prev" remove_sem_ant sem_ant \
    "set listaduplaenc-language portuguese" "passos inicio prox ant valor"
  case_ "a removal that deletes before relinking" remove_apaga_antes apaga_antes \
    "set listaduplaenc-language portuguese" "passos inicio prox ant valor" "frame"
  case_ "an insertion at the end" insere_fim insere \
    "set listaduplaenc-language portuguese" "passos inicio prox ant valor"
  case_ "a loop that walks the ring: many lines, no write" conta conta \
    "passos inicio prox ant valor"
  case_ "the same, stopped by the limit of lines" conta conta \
    "set listaduplaenc-passos-limite 3" "passos inicio prox ant valor"
  case_ "stopped before a line, as asked" remove_certo certo \
    "set listaduplaenc-language portuguese" "passos inicio prox ant valor até 39" "frame"
  case_ "stopped at a breakpoint of the student's" remove_certo certo \
    "break 39" "passos inicio prox ant valor"
  case_ "stopped at a signal: a recursion that never meets its base case" conta_rec recursiva \
    "delete" "set listaduplaenc-language portuguese" "passos p prox ant valor"
  case_ "a ListaEnc: a student's removal of its second element" remove_segundo lista \
    "set listaduplaenc-language portuguese" "passos lista"
  case_ "a ListaEnc: a student's removal of its first element, through the header node" \
    remove_primeiro_lista lista_primeiro "passos lista"
  case_ "wrong words" remove_certo certo "passos" "passos inicio prox" "passos inicio prox ant nada"
} >shown.txt
if ! diff -u "$expected" shown.txt; then
  echo "passos shows otherwise than $expected (above: - expected, + shown)"
  exit 1
fi
echo "passos: every case as expected"
