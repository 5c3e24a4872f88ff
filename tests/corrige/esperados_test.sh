#!/usr/bin/env bash
# The expected accounts of corrige/testes/ are what the runner writes on the
# project's own list now. After a deliberate change, write them again with
#   corrigeduplaenc --esperados corrige/testes
#   esperados_test.sh CORRIGEDUPLAENC CASES WORKDIR
set -euo pipefail
grader="$1" cases="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
"$grader" --esperados "$work"
status=0
for want in "$cases"/*.esperado; do
  name="$(basename "$want")"
  if ! diff -u "$want" "$work/$name"; then
    status=1
  fi
done
for got in "$work"/*.esperado; do
  [[ -e "$cases/$(basename "$got")" ]] || { echo "no $(basename "$got") in $cases"; status=1; }
done
count="$(find "$cases" -name '*.caso' | wc -l)"
[[ "$count" == "$(find "$cases" -name '*.esperado' | wc -l)" ]] || { echo "a case without its .esperado"; status=1; }
if [[ "$status" != 0 ]]; then
  echo "the expected accounts are not what the project's list gives; if the change is meant:"
  echo "  corrigeduplaenc --esperados corrige/testes"
  exit 1
fi
# The grader that cannot run says why and ends with status 1.
for args in "$work/nenhuma-pasta" "$cases --compilador $work/nenhum-compilador" "--opcao-que-nao-existe"; do
  status=0
  # shellcheck disable=SC2086
  "$grader" $args --saida "$work/saida" >/dev/null 2>"$work/stderr" || status=$?
  [[ "$status" == 1 && -s "$work/stderr" ]] ||
    { echo "corrigeduplaenc $args: status $status, expected 1 with a message"; exit 1; }
done
echo "$count cases: the expected accounts are the project's list's"
