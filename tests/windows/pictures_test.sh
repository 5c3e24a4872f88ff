#!/usr/bin/env bash
# The explorer's pictures on Windows (under Wine) where a student's folders
# have a space or an accent: --svg into "com espaço" and into "ação" (and
# --dot beside them), from a script whose name has both, and --html into a
# page named with both in such a folder. The files must land under the names
# given, in UTF-8 as Linux sees them, with nothing else beside them; each
# picture is drawn by the explorer itself (no Graphviz here), and the page
# holds one of them per step. A page in a folder that does not exist gets
# its folder, as --svg does; one under a file is refused before any line
# runs, naming the path as it was given.
# Usage: pictures_test.sh EXPLORER WORK RUNNER...
set -euo pipefail
explorer="$1" work="$2"
runner=("${@:3}")
rm -rf "$work"
mkdir -p "$work"
cd "$work"
printf 'inserir 10 dez\ninserir 20 vinte\n' >"roteiro com espaço ação.txt"

fail() { echo "$*"; exit 1; }
# run_ok NAME ARGUMENTS...: the explorer ends with status 0 and writes nothing
# on standard error.
run_ok() {
  local name="$1" status=0
  shift
  "${runner[@]}" "$@" >"$name.out" 2>"$name.err" || status=$?
  [[ "$status" == 0 ]] || fail "$name: exit status $status; standard error: $(cat "$name.err")"
  [[ ! -s "$name.err" ]] || fail "$name: standard error: $(cat "$name.err")"
}
# expect_ring FILE KEYS...: an SVG picture of the ring holding those keys.
expect_ring() {
  local file="$1"
  shift
  grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' "$file" || fail "$file is no SVG picture"
  local keys
  keys="$(grep -o '<g class="elemento" data-posicao="[0-9]*" data-chave="[^"]*"' "$file" |
    sed 's/.*data-chave="//; s/"$//' | paste -sd' ')"
  [[ "$keys" == "$*" ]] || fail "$file draws the keys '$keys', not '$*'"
}

for folder in "com espaço" "ação"; do
  run_ok "svg-$folder" "$explorer" --sem-desenho --svg "$folder" --dot "dot $folder" \
    "roteiro com espaço ação.txt"
  [[ "$(ls "$folder")" == $'passo-001.svg\npasso-002.svg' ]] ||
    fail "--svg $folder: the folder holds: $(ls "$folder")"
  expect_ring "$folder/passo-001.svg" 10
  expect_ring "$folder/passo-002.svg" 10 20
  [[ "$(ls "dot $folder")" == $'passo-001.dot\npasso-002.dot' ]] ||
    fail "--dot 'dot $folder': the folder holds: $(ls "dot $folder")"
  for step in 001 002; do
    grep -q '^digraph' "dot $folder/passo-$step.dot" || fail "--dot 'dot $folder': no passo-$step.dot"
  done
done

mkdir "páginas com espaço"
run_ok html "$explorer" --sem-desenho --html "páginas com espaço\\sessão ação.html" \
  "roteiro com espaço ação.txt"
[[ "$(ls "páginas com espaço")" == "sessão ação.html" ]] ||
  fail "--html: the folder holds: $(ls "páginas com espaço")"
page="páginas com espaço/sessão ação.html"
[[ "$(grep -c '<section class="passo"' "$page")" == 2 ]] || fail "the page has not 2 steps"
[[ "$(grep -c '<svg xmlns="http://www.w3.org/2000/svg"' "$page")" == 2 ]] ||
  fail "the page does not hold the 2 pictures"
grep -q '</html>' "$page" || fail "the page has no end"

# A page in folders that do not exist yet: they are made, with their names.
run_ok missing "$explorer" --sem-desenho --html "não há\\ainda\\sessão.html" \
  "roteiro com espaço ação.txt"
[[ "$(grep -c '<section class="passo"' "não há/ainda/sessão.html")" == 2 ]] ||
  fail "--html into missing folders: no page of 2 steps in 'não há/ainda'"

# A page that cannot be created (under a file): said at once, nothing run,
# status 1.
status=0
"${runner[@]}" "$explorer" --sem-desenho --html "roteiro com espaço ação.txt\\sessão.html" \
  "roteiro com espaço ação.txt" >refused.out 2>refused.err || status=$?
[[ "$status" == 1 ]] || fail "--html under a file: status $status"
[[ ! -s refused.out ]] || fail "--html under a file ran the script: $(cat refused.out)"
grep -qF 'roteiro com espaço ação.txt\sessão.html' refused.err ||
  fail "--html under a file does not name it: $(cat refused.err)"
echo "pictures on Windows: folders and files with a space and an accent, drawn without Graphviz"
