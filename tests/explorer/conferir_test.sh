#!/usr/bin/env bash
# The teacher's side of an exercise, as a teacher runs it: --exercicio with a
# student's script (the goals checked at its end, the status says whether they
# were met), the codes handed in checked in one command with --conferir (a
# spreadsheet's NOME;CÓDIGO lines, a bare code, a code of another exercise, a
# code cut short), a file that is not an exercise, and --link. Each check
# compares the bytes of standard output and standard error and the status.
# Usage: conferir_test.sh EXPLORER EXERCISES WORK
set -euo pipefail
explorer="$1" exercises="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

failures=0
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

remove="$exercises/remover-do-meio.txt"
printf 'p->prev->next = p->next;\np->next->prev = p->prev;\ndelete p;\n' >certo.txt
printf 'p->prev->next = p->next;\np->next->prev = p->prev;\np = nullptr;\n' >sem-delete.txt

run "$explorer" --sem-desenho --exercicio "$remove" certo.txt
check "a solution's script" 0 "  cumprida: anel 10 30
  cumprida: liberado e2
  cumprida: sem vazamento
  cumprida: sem link solto
  cumprida: como remover 20
  cumprida: no máximo 3 linhas
exercício resolvido: as 6 metas cumpridas
" ""

# The code a script hands in: its last line but the verdict's.
code() {  # code EXERCISE SCRIPT NAME
  { cat "$2"; echo "entregar $3"; } | "$explorer" --sem-desenho --exercicio "$1" - | grep '^lde1\.' || true
}
ana=$(code "$remove" certo.txt "Ana Souza")
bia=$(code "$remove" sem-delete.txt "Bia")
other=$(code "$exercises/consertar-anel.txt" /dev/null "Caio")
[[ -n "$ana" && -n "$bia" && -n "$other" ]] || { echo "FAIL no code handed in"; exit 1; }

printf 'nome;código\r\n"Ana";"%s"\r\n;%s\r\n' "$ana" "$bia" >turma.csv
run "$explorer" --conferir "$remove" turma.csv
check "a class's codes, one wrong" 0 "Ana;certo
Bia;errado;liberado e2 (e2 não foi liberado: nada mais aponta para ele, um vazamento);sem vazamento (vazamento: e2 não foi liberado, e nada aponta para ele)
" "exploraduplaenc: 2 códigos: 1 certo, 1 errado
"


printf '%s\nDani;%s\nEdu;%s\n' "$ana" "$other" "${ana:0:30}" >misto.txt
run "$explorer" --conferir "$remove" - <misto.txt
check "another exercise's code and one cut short" 1 "Ana Souza;certo
Dani;outro exercício;o código é de outro exercício, ou de outra versão deste arquivo
Edu;ilegível;não é um código de exercício (um código começa com lde1.)
" "exploraduplaenc: 3 códigos: 1 certo, 0 errados, 2 não lidos
"

# An edited exercise is another exercise.
{ cat "$remove"; echo "dica: mais uma"; } >editado.txt
printf '%s\n' "$ana" >um.txt
run "$explorer" --conferir editado.txt um.txt
check "an edited exercise" 1 "Ana Souza;outro exercício;o código é de outro exercício, ou de outra versão deste arquivo
" "exploraduplaenc: 1 código: 0 certos, 0 errados, 1 não lido
"

printf 'título: t\nmeta: anel 10 dez\n' >ruim.txt
run "$explorer" --conferir ruim.txt um.txt
check "a file that is not an exercise" 1 "" "exploraduplaenc: ruim.txt: linha 2: anel: chave inválida: 'dez' (um inteiro de -2147483648 a 2147483647, ou vazio)
"
run "$explorer" --exercicio ruim.txt certo.txt
check "--exercicio with it" 1 "" "exploraduplaenc: ruim.txt: linha 2: anel: chave inválida: 'dez' (um inteiro de -2147483648 a 2147483647, ou vazio)
"

printf 'título: Só um\nmeta: anel vazio\n' >curto.txt
run "$explorer" --link curto.txt https://exemplo.org/explorador.html
check "--link" 0 "https://exemplo.org/explorador.html#exercicio=dMOtdHVsbzogU8OzIHVtCm1ldGE6IGFuZWwgdmF6aW8K
" ""

# The LEIAME opens each shipped exercise by its link, as --link writes it.
for file in "$exercises"/*.txt; do
  link=$("$explorer" --link "$file" explorador.html)
  if grep -qF "]($link)" "$exercises/../LEIAME.md"; then
    echo "ok   the LEIAME's link to ${file##*/}"
  else
    echo "FAIL the LEIAME has no link to ${file##*/} as --link writes it"
    failures=$((failures + 1))
  fi
done

# 120 codes, as a class hands them in: timed, not asserted.
for i in $(seq 1 60); do echo "aluno$i;$ana"; echo "aluna$i;$bia"; done >turma-120.txt
start=$(date +%s%N)
run "$explorer" --conferir "$remove" turma-120.txt
end=$(date +%s%N)
[[ $got == 0 && $(wc -l <out) == 120 ]] || { echo "FAIL 120 codes: status $got"; failures=$((failures + 1)); }
echo "note 120 codes checked in $(((end - start) / 1000000)) ms"

exit $((failures == 0 ? 0 : 1))
