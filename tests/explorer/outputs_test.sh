#!/usr/bin/env bash
# Where the explorer's output goes and what it says when that fails: a full
# disk is reported and the status is 1; a reader that closed the pipe stops
# the session quietly, even with SIGPIPE ignored; "-" is standard input and
# "--" ends the options; --svg needs no Graphviz; a page that cannot be
# written fails before the session starts, and before any output is made.
# Each check compares the bytes of standard output and standard error and
# the exit status.
# Usage: outputs_test.sh EXPLORER WORK
set -euo pipefail
explorer="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

failures=0
# check NAME STATUS EXPECTED_OUT EXPECTED_ERR: compares out, err and status.
check() {
  local name="$1" status="$2" out="$3" err="$4"
  if [[ "$status" != "$got" ]] || ! cmp -s <(printf '%s' "$out") out || ! cmp -s <(printf '%s' "$err") err; then
    echo "FAIL $name: status $got (expected $status)"
    echo "--- out"; cat out; echo "--- expected"; printf '%s' "$out"
    echo "--- err"; cat err; echo "--- expected"; printf '%s' "$err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
run() { got=0; "$@" >out 2>err || got=$?; }

printf 'inserir 1 um\ntamanho\n' >script.txt
printf 'tamanho\n' >-script.txt

# A disk that is full: said on standard error, status 1.
if [[ -w /dev/full ]]; then
  got=0
  "$explorer" --sem-desenho script.txt >/dev/full 2>err || got=$?
  : >out
  check "a full disk" 1 "" "exploraduplaenc: não foi possível escrever a saída: No space left on device
"
fi

# A closed pipe with SIGPIPE ignored: the explorer stops at once and says
# nothing. 2,000 lines, of which `head -c 1` reads one byte: far more than a
# pipe holds is left unwritten, so the explorer meets the closed pipe before
# its end, and --dot shows how far it ran.
for i in $(seq 2000); do echo "inserir $i x"; done >long.txt
got=0
( trap '' PIPE; status=0; "$explorer" --dot steps long.txt 2>err || status=$?; echo "$status" >status ) |
  head -c 1 >/dev/null
got="$(cat status)"
: >out
check "a closed pipe, SIGPIPE ignored" 1 "" ""
ran="$(ls steps | wc -l)"
if ((ran >= 2000)); then
  echo "FAIL a closed pipe: the explorer ran all $ran lines"
  failures=$((failures + 1))
fi

# "-" is standard input; "--" ends the options, so a script may start with "-".
run "$explorer" --sem-desenho - <script.txt
check "- is standard input" 0 "1
" ""
run "$explorer" --sem-desenho -- -script.txt
check "-- ends the options" 0 "0
" ""
run "$explorer" --sem-desenho -- - <script.txt
check "- after --" 0 "1
" ""
run "$explorer" --sem-desenho - script.txt </dev/null
check "two scripts" 2 "" "uso: exploraduplaenc [--sem-desenho] [--passos] [--svg PASTA] [--dot PASTA] [--html ARQUIVO] [--exercicio ARQUIVO] [--] [SCRIPT|-]
     exploraduplaenc --conferir EXERCICIO [CODIGOS|-]
     exploraduplaenc --link EXERCICIO [PAGINA]
"
run "$explorer" --sem-desenho -script.txt
check "an option that does not exist" 2 "" "exploraduplaenc: opção desconhecida: -script.txt
uso: exploraduplaenc [--sem-desenho] [--passos] [--svg PASTA] [--dot PASTA] [--html ARQUIVO] [--exercicio ARQUIVO] [--] [SCRIPT|-]
     exploraduplaenc --conferir EXERCICIO [CODIGOS|-]
     exploraduplaenc --link EXERCICIO [PAGINA]
"

# --svg needs no Graphviz: with no dot on the PATH, one picture a command.
run env PATH=/nonexistent "$explorer" --sem-desenho --svg svg script.txt
check "--svg without Graphviz" 0 "1
" ""
if [[ ! -s svg/passo-001.svg || ! -s svg/passo-002.svg ]]; then
  echo "FAIL --svg without Graphviz: no pictures"
  failures=$((failures + 1))
fi

# A page that cannot be written is told before any line runs: nothing on
# standard output, status 1, a message that names the path.
run "$explorer" --html script.txt/folder/page.html script.txt
check "an unwritable page" 1 "" "exploraduplaenc: --html: não foi possível criar script.txt/folder/page.html: script.txt não é uma pasta
"

# Every output is checked before any is made: a page that cannot be written
# leaves no folder of --svg or --dot behind; when all can be made, the
# folders missing on the way are created for each, the page's too.
run "$explorer" --sem-desenho --svg made/svg --dot made/dot --html script.txt/page.html script.txt
check "one output that cannot be made" 1 "" "exploraduplaenc: --html: não foi possível criar script.txt/page.html: script.txt não é uma pasta
"
[[ ! -e made ]] || { echo "FAIL the folders of --svg and --dot were created for a session that did not run"; failures=$((failures + 1)); }
run "$explorer" --sem-desenho --svg script.txt/svg --html made/page.html script.txt
check "a folder under a file" 1 "" "exploraduplaenc: --svg: não foi possível criar a pasta script.txt/svg: script.txt não é uma pasta
"
[[ ! -e made ]] || { echo "FAIL the page's folder was created for a session that did not run"; failures=$((failures + 1)); }
run "$explorer" --sem-desenho --svg made/svg --html made/html/page.html script.txt
check "folders missing for both" 0 "1
" ""
[[ -s made/svg/passo-002.svg && -s made/html/page.html ]] ||
  { echo "FAIL the missing folders were not created for both outputs"; ls -R made; failures=$((failures + 1)); }

((failures == 0)) || { echo "$failures checks failed"; exit 1; }
echo "outputs: as expected"
