#!/usr/bin/env bash
# The explorer's pictures: --svg writes one SVG per command, and --dot one
# DOT source, with no Graphviz needed. Then the --html page in headless Chromium, opened offline from
# its file: the page's DOM after its script ran has one section per command,
# one shown, and the step counter; #passo-N opens step N; with passos, one
# more for each link written. Also writes a
# screenshot, WORK/sessao.png, for a person to look at. Skips (exit 77) when
# Chromium is not installed.
# Usage: pictures_test.sh EXPLORER SCRIPT WORK
set -euo pipefail
explorer="$1" script="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
# The commands the session ran: those up to sair.
commands="$(awk 'tolower($1) == "sair" { n++; exit } !/^[[:space:]]*(#|$)/ { n++ } END { print n }' \
  "$script")"
last="$(printf 'passo-%03d' "$commands")"

"$explorer" --sem-desenho --svg "$work/svg" --dot "$work/dot" "$script" >/dev/null 2>&1 || true
[[ "$(ls "$work/svg" | wc -l)" == "$commands" && -s "$work/svg/$last.svg" ]] ||
  { echo "--svg did not write $commands pictures up to $last.svg"; ls "$work/svg"; exit 1; }
grep -q "<svg" "$work/svg/passo-001.svg" || { echo "passo-001.svg is no SVG"; exit 1; }
[[ "$(ls "$work/dot" | wc -l)" == "$commands" ]] || { echo "--dot did not write $commands"; exit 1; }
grep -q '^digraph ListaEnc {$' "$work/dot/$last.dot" || { echo "$last.dot is no picture"; exit 1; }

# With passos, a picture of each link written as well, after the ring at that
# moment: the written link, and it alone, marked as changed (inserir 40 on
# 10 20 30, then remover 20; the new node is a0 until it is linked in).
steps="$(dirname "$script")/anel-de-tres.txt"
"$explorer" --sem-desenho --svg "$work/passos" "$steps" >/dev/null
marked=""
for frame in "$work"/passos/passo-00[56]-*.svg; do
  grep -q '<svg' "$frame" || { echo "$frame is no picture"; exit 1; }
  [[ "$(grep -c 'class="ligacao[^"]*mudou' "$frame")" == 1 ]] || { echo "$frame marks not one link"; exit 1; }
  marked+="$(basename "$frame" .svg) $(grep -o '<path class="ligacao[^"]*mudou[^>]*>' "$frame" |
    sed -E 's/.*data-de="([^"]*)" data-ligacao="([^"]*)" data-para="([^"]*)".*/\1 \2 \3/')"$'\n'
done
expected='passo-005-1 a0 next a0
passo-005-2 a0 prev a0
passo-005-3 a0 prev 2
passo-005-4 a0 next 0
passo-005-5 2 next 3
passo-005-6 0 prev 3
passo-006-1 0 next 1
passo-006-2 1 prev 0
'
[[ "$marked" == "$expected" ]] || { echo "the pictures of the writes mark:"; echo "$marked"; exit 1; }
[[ "$(ls "$work/passos" | wc -l)" == 14 ]] || { echo "not 6 commands and 8 writes"; exit 1; }

# Without Graphviz on the PATH: the same pictures, the list's answers as
# they are.
env PATH=/nonexistent "$explorer" --sem-desenho --svg "$work/nodot" "$script" \
  >"$work/nodot.out" 2>/dev/null || true
cmp "$work/nodot.out" "${script%.txt}.sem-desenho.txt"
[[ "$(ls "$work/nodot" | wc -l)" == "$commands" ]] || { echo "without dot, not $commands pictures"; exit 1; }

browser=""
for name in chromium chromium-browser google-chrome; do
  if command -v "$name" >/dev/null 2>&1; then browser="$(command -v "$name")"; break; fi
done
[[ -n "$browser" ]] || { echo "SVG and DOT pictures as promised; no Chromium installed, so the page is not read back; skipping"; exit 77; }

page="$work/sessao.html"
"$explorer" --html "$page" "$script" >/dev/null 2>&1 || true
[[ -s "$page" ]] || { echo "--html wrote no page"; exit 1; }

# Nothing may come from elsewhere: no src= or href= that is a URL.
if grep -qiE '(src|href)="?(https?:)?//' "$page"; then
  echo "the page loads something from the network"; exit 1
fi

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --user-data-dir="$work/chromium-profile")
# Chromium refuses to start as root without this; users run it as themselves.
[[ "$(id -u)" == 0 ]] && flags+=(--no-sandbox)
dom() { timeout 60 "$browser" "${flags[@]}" --dump-dom "$1" 2>/dev/null; }

first="$(dom "file://$page")"
sections="$(grep -o '<section class="passo' <<<"$first" | wc -l)"
shown="$(grep -o '<section class="passo atual"' <<<"$first" | wc -l)"
[[ "$sections" == "$commands" ]] || { echo "$sections sections for $commands commands"; exit 1; }
[[ "$shown" == 1 ]] || { echo "$shown sections shown at once"; exit 1; }
grep -qF "<span id=\"onde\">passo 1 de $commands</span>" <<<"$first" ||
  { echo "the counter does not say step 1 of $commands"; exit 1; }
grep -qF '<section class="passo atual" id="passo-1">' <<<"$first" ||
  { echo "the first step is not the one shown"; exit 1; }

fifth="$(dom "file://$page#passo-5")"
grep -qF "<span id=\"onde\">passo 5 de $commands</span>" <<<"$fifth" &&
  grep -qF '<section class="passo atual" id="passo-5">' <<<"$fifth" ||
  { echo "#passo-5 does not show step 5"; exit 1; }

# With passos, a section of its own for each link written.
"$explorer" --html "$work/passos.html" "$steps" >/dev/null 2>&1
written="$(dom "file://$work/passos.html")"
[[ "$(grep -o '<section class="passo' <<<"$written" | wc -l)" == 14 ]] ||
  { echo "the page with passos has not 6 commands and 8 writes"; exit 1; }
grep -qF 'inserir 40 quarenta (passo 5: [2].next: [0] -&gt; novo)' <<<"$written" ||
  { echo "no section for the fifth write of inserir"; exit 1; }

timeout 60 "$browser" "${flags[@]}" --window-size=1000,800 --screenshot="$work/sessao.png" \
  "file://$page#passo-24" >/dev/null 2>&1
[[ -s "$work/sessao.png" ]] || { echo "no screenshot"; exit 1; }
echo "pictures: $commands SVG and DOT files; the page in Chromium: $commands steps, one shown at a time; screenshot $work/sessao.png"
