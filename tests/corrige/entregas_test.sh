#!/usr/bin/env bash
# The planted submissions, graded: each student's grade, the cases each one
# fails (exactly those), and the words its page gives for the failure.
#   entregas_test.sh CORRIGEDUPLAENC COMPILER WORKDIR
set -euo pipefail
grader="$1" compiler="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work"
# The submissions are graded from a copy, to see that nothing is written
# into them.
cp -r "$here/entregas" "$work/entregas"
out="$work/correcao"
status=0
# A short time limit: one submission loops on purpose.
"$grader" "$work/entregas" --saida "$out" --compilador "$compiler" --jobs 2 --tempo 3 \
  >"$work/stdout" 2>"$work/stderr" || status=$?
fail() {
  echo "FAIL: $*"
  echo "--- stdout"; cat "$work/stdout"; echo "--- stderr"; cat "$work/stderr"
  exit 1
}
[[ "$status" == 0 ]] || fail "status $status"
diff -r "$here/entregas" "$work/entregas" >/dev/null || fail "the grader wrote into the submissions"
[[ ! -e "$out/.trabalho" ]] || fail "the work folder was left in $out"
diff -u "$here/notas.csv" "$out/notas.csv" || fail "notas.csv differs"

# student: the ids of the cases their page reports failed, in order.
failed() { { grep -o '<section id="[^"]*"' "$out/$1.html" || true; } | sed 's/.*id="//; s/"$//' | tr '\n' ' '; }
expect_failed() {
  local student="$1" want="$2" got
  got="$(failed "$student")"
  [[ "$got" == "$want" ]] || fail "$student failed [$got], expected [$want]"
}
expect_text() {
  local student="$1" text="$2"
  grep -qF -- "$text" "$out/$student.html" || fail "$student.html does not say: $text"
}

expect_failed ana-correta ""
expect_failed joao-outro-nome ""
expect_text joao-outro-nome '<li>Cabeçalho: <code>lista_joao.h</code></li>'
expect_text joao-outro-nome 'Deixados de fora, porque definem <code>main</code> (o corretor tem o seu): <code>main.cpp</code>'

expect_failed bruno-prev-esquecido "21-remover-meio 22-remover-fim 25-remover-repetidas 26-removido-ligacoes "
expect_text bruno-prev-esquecido 'O anel está quebrado: elemento 1 (chave 2): o next é o elemento 2 (chave 4), mas o prev do elemento 2 é um nó fora do anel.'
expect_text bruno-prev-esquecido '<p>Na operação <code>remover 3</code>:</p>'
# The picture of the broken ring, with the link the verdict names.
grep -q '<svg' "$out/bruno-prev-esquecido.html" || fail "no picture in bruno-prev-esquecido.html"
grep -q 'class="ligacao[^"]*nomeada' "$out/bruno-prev-esquecido.html" ||
  fail "the picture names no link"

expect_failed carla-so-pela-frente "25-remover-repetidas "
expect_text carla-so-pela-frente 'esperado: <code>devolveu: e5 5 &quot;e&quot;</code>'
expect_text carla-so-pela-frente 'veio: <code>devolveu: e3 5 &quot;c&quot;</code>'

expect_failed davi-libera-antes "21-remover-meio 22-remover-fim 25-remover-repetidas 26-removido-ligacoes 38-demonstracao "
expect_text davi-libera-antes 'uso de memória já liberada (heap-use-after-free)'
expect_text davi-libera-antes 'liberado aqui:'
expect_text davi-libera-antes 'em ListaEnc::remover(int) (listaduplaenc.cpp:202'

expect_failed elisa-tamanho-laco "07-tamanho-esvaziada "
expect_text elisa-tamanho-laco '<p>Na operação <code>tamanho</code>:</p>'
expect_text elisa-tamanho-laco 'não terminou (laço infinito?)'

expect_failed fabio-pop-nulo "17-pop-nunca-preenchida 18-pop-esvaziada 39-descargas "
expect_text fabio-pop-nulo 'esperado: <code>escreveu: &quot;A lista esta vazia\n&quot;</code>'
expect_text fabio-pop-nulo 'veio: <code>devolveu: nulo</code>'

expect_failed gabi-sem-fim-de-linha "15-getnth-alem-do-fim 16-getnth-vazia 39-descargas "
expect_text gabi-sem-fim-de-linha 'falta o fim de linha (std::endl) no fim do que foi escrito'

expect_failed heitor-vaza "32-destruir 33-destruir-varios 35-copia "
expect_text heitor-vaza 'vazamento de memória: há elementos que nunca foram liberados'
expect_text heitor-vaza 'em ListaEnc::inserir(int, std::string) (listaduplaenc.cpp:45'

expect_failed iris-nao-compila ""
expect_text iris-nao-compila '<h2 class="falhou">Não compilou</h2>'
expect_text iris-nao-compila 'listaduplaenc.cpp:88:'
expect_text iris-nao-compila 'nulptr'

# The class's page: a row linking to each report, the most failed case first.
for student in "$here"/entregas/*/; do
  name="$(basename "$student")"
  grep -qF "<a href=\"$name.html\">$name</a>" "$out/index.html" || fail "index.html has no row for $name"
done
grep -A2 'Os casos que mais falharam' "$out/index.html" | grep -q 'Reprovados' ||
  fail "index.html has no table of the cases that failed most"
first="$(grep -o '<tr><td>[0-9][^<]*</td><td>[^<]*</td><td>[0-9]*</td></tr>' "$out/index.html" | head -n 1)"
[[ "$first" == *"<td>25-remover-repetidas</td>"* && "$first" == *"<td>3</td></tr>" ]] ||
  fail "the case that failed most is not first: $first"
echo "planted submissions graded as expected"
