#!/usr/bin/env bash
# The limits on a student's program, with a teacher's own cases (no expected
# accounts beside them: the grader makes them on the project's list): output
# that never stops, memory eaten, the network and a file outside tried.
#   limites_test.sh CORRIGEDUPLAENC COMPILER WORKDIR
set -euo pipefail
grader="$1" compiler="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)/limites"
rm -rf "$work"
mkdir -p "$work"
cp -r "$here/testes" "$work/testes"
out="$work/correcao"
status=0
"$grader" "$here/entregas" --testes "$work/testes" --saida "$out" --compilador "$compiler" \
  --jobs 2 >"$work/stdout" 2>"$work/stderr" || status=$?
fail() {
  echo "FAIL: $*"
  echo "--- stdout"; cat "$work/stdout"; echo "--- stderr"; cat "$work/stderr"
  exit 1
}
[[ "$status" == 0 ]] || fail "status $status"
diff -r "$here/testes" "$work/testes" >/dev/null || fail "the grader wrote into the cases' folder"
expect_text() {
  grep -qF -- "$2" "$out/$1.html" || fail "$1.html does not say: $2"
}
expect_text kleber-escreve-sem-parar '<p>Na operação <code>exibirlista</code>:</p>'
expect_text kleber-escreve-sem-parar 'a saída passou do limite (1024 KB)'
expect_text lara-come-memoria 'a memória passou do limite (512 MB)'
rm -f /tmp/corrige-escreveu-fora.txt
if grep -q 'só podendo escrever na sua pasta' "$out/mario-rede-e-arquivos.html"; then
  # In a network namespace of its own even the loopback is down, and every
  # file system but the case's folder is read-only.
  expect_text mario-rede-e-arquivos \
    'veio: <code>escreveu: &quot;rede: inalcançável; escrita fora: recusada\n&quot;</code>'
  [[ ! -e /tmp/corrige-escreveu-fora.txt ]] || fail "the student's program wrote outside its folder"
else
  echo "no namespaces here: the network and the file systems were not taken away"
fi
grep -qxF 'kleber-escreve-sem-parar,sim,2,1,5.0' "$out/notas.csv" || fail "kleber's grade"
grep -qxF 'lara-come-memoria,sim,2,0,0.0' "$out/notas.csv" || fail "lara's grade"
echo "the limits hold"
