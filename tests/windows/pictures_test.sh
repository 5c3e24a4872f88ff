#!/usr/bin/env bash
# The explorer's pictures on Windows (under Wine) where a student's folders
# have a space or an accent: --svg into "com espaço" and into "ação" (and
# --dot beside them), a script whose name has both, and --html with the
# temporary folder in "tmp com espaço ação". dot is a stand-in (fake_dot.cpp)
# found on the PATH, which records the arguments it received and writes a
# picture saying how many bytes of DOT it read; the files must land under the
# names given, in UTF-8 as Linux sees them, and the temporary ones must be
# gone.
# Usage: pictures_test.sh EXPLORER FAKE_DOT_FOLDER WORK RUNNER...
set -euo pipefail
explorer="$1" fake_dot="$2" work="$3"
runner=("${@:4}")
windows_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINEPATH
WINEPATH="$(windows_path "$fake_dot")"
export LISTADUPLAENC_FAKE_DOT_LOG="$work/dot.log"
printf 'inserir 10 dez\ninserir 20 vinte\n' >"roteiro com espaço ação.txt"

fail() { echo "$*"; exit 1; }
# run_ok NAME ARGUMENTS...: the explorer ends with status 0 and writes nothing
# on standard error.
run_ok() {
  local name="$1" status=0
  shift
  rm -f dot.log
  "${runner[@]}" "$@" >"$name.out" 2>"$name.err" || status=$?
  [[ "$status" == 0 ]] || fail "$name: exit status $status; standard error: $(cat "$name.err")"
  [[ ! -s "$name.err" ]] || fail "$name: standard error: $(cat "$name.err")"
}
# expect_runs NAME RUN...: each RUN is one start of dot, its arguments joined
# by "|", in order.
expect_runs() {
  local name="$1"
  shift
  local expected
  expected="$(printf '%s\n' "$@")"
  local actual
  actual="$(tr '\0' '|' <dot.log | sed 's/|$//')"
  [[ "$actual" == "$expected" ]] ||
    fail "$name: dot was started otherwise"$'\n'"expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$actual"
}
# expect_picture FILE: the stand-in's picture of a DOT text that was there.
expect_picture() {
  grep -qE '^<svg class="stand-in">[1-9][0-9]* bytes of DOT</svg>$' "$1" ||
    fail "$1 is not the picture dot made: $(cat "$1" 2>&1)"
}

for folder in "com espaço" "ação"; do
  run_ok "svg-$folder" "$explorer" --sem-desenho --svg "$folder" --dot "dot $folder" \
    "roteiro com espaço ação.txt"
  expect_runs "--svg $folder" \
    "-Tsvg|-o|$folder\\passo-001.svg|$folder\\passo-001.svg.dot" \
    "-Tsvg|-o|$folder\\passo-002.svg|$folder\\passo-002.svg.dot"
  for step in 001 002; do expect_picture "$folder/passo-$step.svg"; done
  [[ "$(ls "$folder")" == $'passo-001.svg\npasso-002.svg' ]] ||
    fail "--svg $folder: the folder holds: $(ls "$folder")"
  for step in 001 002; do
    grep -q '^digraph' "dot $folder/passo-$step.dot" || fail "--dot 'dot $folder': no passo-$step.dot"
  done
done

# The temporary folder is the one TMP and TEMP name; Wine takes them from its
# registry unless a Windows process sets them, so cmd sets them here.
mkdir "tmp com espaço ação"
temp="$(windows_path "$work/tmp com espaço ação")"
cp "roteiro com espaço ação.txt" roteiro.txt
run_ok html cmd /c "set TMP=$temp&& set TEMP=$temp&& $(windows_path "$explorer") --sem-desenho --html sessão.html roteiro.txt"
mapfile -t outputs < <(tr '\0' '|' <dot.log | cut -d'|' -f3)
((${#outputs[@]} == 2)) || fail "--html: dot ran ${#outputs[@]} times, not 2"
for output in "${outputs[@]}"; do
  [[ "$output" == "$temp\\exploraduplaenc-"*.svg ]] ||
    fail "--html: dot wrote $output, not a file of the temporary folder $temp"
done
expect_runs "--html" \
  "-Tsvg|-o|${outputs[0]}|${outputs[0]}.dot" "-Tsvg|-o|${outputs[1]}|${outputs[1]}.dot"
[[ -z "$(ls "tmp com espaço ação")" ]] ||
  fail "--html left in the temporary folder: $(ls "tmp com espaço ação")"
[[ "$(grep -c '<svg class="stand-in">[1-9][0-9]* bytes of DOT</svg>' sessão.html)" == 2 ]] ||
  fail "sessão.html does not hold the two pictures dot made"
echo "pictures on Windows: folders and files with a space and an accent, dot given each path whole"
