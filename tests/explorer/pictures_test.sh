#!/usr/bin/env bash
# The explorer's pictures, drawn with no other program: --svg writes one SVG
# per command with no Graphviz on the PATH, --dot one DOT source per command;
# with passos, a picture of each link written, that link alone marked as
# changed. Then the --html page in headless Chromium, opened from its file
# with the network off (a network namespace of its own where one can be
# made; every host name unresolvable in any case): the page's DOM after its
# script ran has one section per step, one shown, and the step counter;
# #passo-N opens step N; the arrow keys and the buttons go back and forth
# (driven by node where it is installed); with passos, one more for each
# link written; a refused line has its step, marked, with its message; the
# page of a session cut by SIGINT in the middle of a long script opens with
# the steps so far and says it was cut. Writes a screenshot, WORK/sessao.png, for a person to
# look at. Skips (exit 77), saying why, when Chromium or python3 (which reads
# the pictures and the DOM back) is not installed.
# Usage: pictures_test.sh EXPLORER SCRIPT WORK
set -euo pipefail
explorer="$1" script="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "$*"; exit 1; }
python="$(command -v python3 || true)"
[[ -n "$python" ]] || { echo "python3 is not installed, so the pictures are not read back; skipping"; exit 77; }
# The commands the session ran: those up to sair.
commands="$(awk 'tolower($1) == "sair" { n++; exit } !/^[[:space:]]*(#|$)/ { n++ } END { print n }' \
  "$script")"
last="$(printf 'passo-%03d' "$commands")"

# No Graphviz: a PATH where no dot is found. The answers and the errors are
# those of the session without pictures, byte for byte.
status=0
env PATH=/nonexistent "$explorer" --sem-desenho --svg "$work/svg" --dot "$work/dot" "$script" \
  >"$work/svg.out" 2>"$work/svg.err" || status=$?
cmp "$work/svg.out" "${script%.txt}.sem-desenho.txt" || fail "--svg changed the answers"
cmp "$work/svg.err" "${script%.txt}.erros.txt" || { echo "--svg changed the errors:"; cat "$work/svg.err"; exit 1; }
[[ "$status" == 1 ]] || fail "--svg: status $status, not the session's 1"
[[ "$(ls "$work/svg" | wc -l)" == "$commands" && -s "$work/svg/$last.svg" ]] ||
  { echo "--svg did not write $commands pictures up to $last.svg"; ls "$work/svg"; exit 1; }
[[ "$(ls "$work/dot" | wc -l)" == "$commands" ]] || fail "--dot did not write $commands"
grep -q '^digraph ListaEnc {$' "$work/dot/$last.dot" || fail "$last.dot is no picture"

# Each picture read back as XML: the SVG root, and its elements and links.
# Prints, per file, its name, the keys of its elements in ring order and its
# links marked as changed ("de.ligacao>para").
read_svg() {
  "$python" - "$@" <<'EOF'
import os, sys, xml.dom.minidom
for name in sys.argv[1:]:
    root = xml.dom.minidom.parse(name).documentElement
    assert root.tagName == 'svg', name
    keys, changed = [], []
    for g in root.getElementsByTagName('g'):
        if g.getAttribute('class') == 'elemento':
            keys.append(g.getAttribute('data-chave'))
    for p in root.getElementsByTagName('path'):
        if 'mudou' in p.getAttribute('class').split():
            changed.append(p.getAttribute('data-de') + '.' + p.getAttribute('data-ligacao') +
                           '>' + p.getAttribute('data-para'))
    print(os.path.basename(name), ','.join(keys), ' '.join(changed))
EOF
}
drawn="$(read_svg "$work"/svg/*.svg)" || fail "a picture of --svg is no SVG"
# inserir 10 dez, each link of its element marked as changed; inserir 30,
# then 20, in ring order.
grep -qx 'passo-001.svg 10 cabeca.next>0 0.next>0 0.prev>0' <<<"$drawn" &&
  grep -q '^passo-002.svg 10,30 ' <<<"$drawn" && grep -q '^passo-003.svg 10,30,20 ' <<<"$drawn" ||
  { echo "the first pictures of --svg show:"; head -3 <<<"$drawn"; exit 1; }
# A refused line (line 24, tamanho on a broken ring): the ring as the step
# before left it, nothing marked.
refused_at="$(awk '!/^[[:space:]]*(#|$)/ { n++ } NR == 24 { print n; exit }' "$script")"
before="$(printf 'passo-%03d.svg' $((refused_at - 1)))" at="$(printf 'passo-%03d.svg' "$refused_at")"
[[ "$(grep "^$at " <<<"$drawn")" == "$at $(grep "^$before " <<<"$drawn" | cut -d' ' -f2) " ]] ||
  { echo "the refused line's picture is not the ring as it was:"; grep -E "^($before|$at) " <<<"$drawn"; exit 1; }

# With passos, a picture of each link written as well, after the ring at that
# moment, with the written link, and it alone, marked (inserir 40 on 10 20 30,
# then remover 20).
steps="$(dirname "$script")/anel-de-tres.txt"
"$explorer" --sem-desenho --svg "$work/passos" "$steps" >/dev/null
[[ "$(ls "$work/passos" | wc -l)" == 14 ]] || fail "not 6 commands and 8 writes: $(ls "$work/passos")"
marked="$(read_svg "$work"/passos/passo-00[56]-*.svg | cut -d' ' -f1,3-)"
expected='passo-005-1.svg a0.next>a0
passo-005-2.svg a0.prev>a0
passo-005-3.svg a0.prev>2
passo-005-4.svg a0.next>0
passo-005-5.svg 2.next>3
passo-005-6.svg 0.prev>3
passo-006-1.svg 0.next>1
passo-006-2.svg 1.prev>0'
[[ "$marked" == "$expected" ]] || { echo "the pictures of the writes mark:"; echo "$marked"; exit 1; }
# Each box is titled as the steps and the text drawing name it: the name that
# stays, with the position beside it on the ring; `novo` while inserir makes
# it; a removed element by its name alone.
titles="$("$python" - "$work"/passos/passo-005-3.svg "$work"/passos/passo-006.svg <<'EOF'
import os, sys, xml.dom.minidom
for name in sys.argv[1:]:
    root = xml.dom.minidom.parse(name).documentElement
    shown = []
    for g in root.getElementsByTagName('g'):
        if 'elemento' in g.getAttribute('class').split():
            title = g.getElementsByTagName('tspan')[0].firstChild.data
            shown.append(('apart ' if 'aparte' in g.getAttribute('class') else '') + title)
    print(os.path.basename(name) + ': ' + ', '.join(shown))
EOF
)"
[[ "$titles" == 'passo-005-3.svg: e1 [0], e2 [1], e3 [2], apart novo
passo-006.svg: e1 [0], e3 [1], e4 [2], apart e2' ]] ||
  { echo "the boxes are titled:"; echo "$titles"; exit 1; }

browser=""
for name in chromium chromium-browser google-chrome; do
  if command -v "$name" >/dev/null 2>&1; then browser="$(command -v "$name")"; break; fi
done
[[ -n "$browser" ]] || { echo "SVG and DOT pictures as promised; no Chromium installed, so the page is not read back; skipping"; exit 77; }

page="$work/sessao.html"
status=0
"$explorer" --html "$page" "$script" >"$work/html.out" 2>"$work/html.err" || status=$?
[[ "$status" == 1 ]] || fail "--html: status $status, not the session's 1"
cmp "$work/html.err" "${script%.txt}.erros.txt" || { echo "--html changed the errors:"; cat "$work/html.err"; exit 1; }
cmp "$work/html.out" "${script%.txt}.desenho.txt" || fail "--html changed the answers"
[[ -s "$page" ]] || fail "--html wrote no page"

# Nothing may come from elsewhere: no src= or href= at all.
if grep -qiE '(src|href)=' "$page"; then
  fail "the page loads something: $(grep -oiE '(src|href)=[^ >]*' "$page" | head -3)"
fi

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --host-resolver-rules="MAP * ~NOTFOUND"
  --user-data-dir="$work/chromium-profile")
# Chromium refuses to start as root without this; users run it as themselves.
[[ "$(id -u)" == 0 ]] && flags+=(--no-sandbox)
# No network at all where a namespace can be made (root, or user namespaces).
offline=()
if unshare -n true 2>/dev/null; then
  offline=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  offline=(unshare -rn)
  flags+=(--no-sandbox)
fi
dom() { timeout 60 "${offline[@]}" "$browser" "${flags[@]}" --dump-dom "$1" 2>/dev/null; }
# The steps of a DOM, one a line: the number, "atual" for the one shown, "recusado"
# for a refused one, the command, and the errors shown (line feeds as " | ");
# then "onde: " and the counter, and "aviso: " and the note of a page cut short.
steps_of() {
  "$python" -c '
import sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__()
        self.steps, self.spans, self.at = [], {}, []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "section" and "passo" in classes:
            self.steps.append({"n": a.get("data-passo"), "classes": classes, "code": "", "erros": ""})
        part = None
        if tag == "code" and self.steps:
            part = "code"
        elif tag == "pre" and "erros" in classes and self.steps:
            part = "erros"
        elif tag == "span" and a.get("id") in ("onde", "aviso"):
            part = a.get("id")
        self.at.append(part)
    def handle_endtag(self, tag):
        if self.at:
            self.at.pop()
    def handle_data(self, data):
        parts = [p for p in self.at if p]
        if not parts:
            return
        part = parts[-1]
        if part in ("onde", "aviso"):
            self.spans[part] = self.spans.get(part, "") + data
        else:
            self.steps[-1][part] += data
r = Reader()
r.feed(sys.stdin.read())
for s in r.steps:
    marks = [m for m in ("atual", "recusado") if m in s["classes"]]
    print(s["n"], ",".join(marks) or "-", s["code"], "::", s["erros"].strip().replace("\n", " | "), sep="\t")
print("onde: " + r.spans.get("onde", ""))
print("aviso: " + r.spans.get("aviso", ""))
'
}

first="$(dom "file://$page" | steps_of)"
sections="$(grep -c $'^[0-9]*\t' <<<"$first" || true)"
[[ "$sections" == "$commands" ]] || fail "$sections sections for $commands commands"
[[ "$(grep -c $'\tatual' <<<"$first")" == 1 ]] || fail "not one section shown at once"
grep -q $'^1\tatual\t' <<<"$first" || fail "the first step is not the one shown"
grep -qx "onde: passo 1 de $commands" <<<"$first" || fail "the counter does not say step 1 of $commands"
grep -qx "aviso: " <<<"$first" || fail "a whole page says: $(grep '^aviso' <<<"$first")"
# Every step in the order of the script, each with the line as it was given.
awk 'tolower($1) == "sair" { print; exit } !/^[[:space:]]*(#|$)/ { print }' "$script" >"$work/lines"
cut -f3 <<<"$(grep $'^[0-9]*\t' <<<"$first")" | cmp - "$work/lines" || fail "the steps are not the script's lines"
# A refused line is a step, marked, with its message; its number is the
# count of commands up to it. Each message is one of standard error's.
refused="$(awk -F'\t' '$2 ~ /recusado/' <<<"$first")"
[[ "$(wc -l <<<"$refused")" == "$(wc -l <"${script%.txt}.erros.txt")" ]] ||
  { echo "the refused steps are not one per error:"; echo "$refused"; exit 1; }
while IFS=$'\t' read -r _ _ _ _ message; do
  grep -qxF "$message" "${script%.txt}.erros.txt" || fail "a refused step says what standard error did not: $message"
done <<<"$refused"
grep -q "^$refused_at"$'\trecusado\ttamanho\t::\texploraduplaenc: linha 24: tamanho recusado, o anel está quebrado' \
  <<<"$first" || fail "line 24's step does not hold its refusal: $(grep "^$refused_at" <<<"$first")"

fifth="$(dom "file://$page#passo-5" | steps_of)"
grep -q $'^5\tatual\t' <<<"$fifth" && grep -qx "onde: passo 5 de $commands" <<<"$fifth" ||
  fail "#passo-5 does not show step 5"

# As a person goes through it: the arrow keys, the buttons clicked, a step's
# address typed, sent through Chromium's DevTools protocol on a pipe (by
# node); after each, the counter, the sections shown and the address.
if command -v node >/dev/null 2>&1; then
  cat >"$work/teclas.js" <<'EOF'
// Drives the page as a person would, through Chromium's DevTools protocol on
// a pipe: the arrow keys, a click on a button, an address typed; prints what
// the page shows after each.
const { spawn } = require('child_process');
const [browser, url, ...flags] = process.argv.slice(2);
const child = spawn(browser, [...flags, '--remote-debugging-pipe', 'about:blank'],
                    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = child.stdio[3];
let buffer = '';
let id = 0;
const waiting = new Map();
child.stdio[4].on('data', (data) => {
  buffer += data;
  for (let end; (end = buffer.indexOf('\0')) >= 0; buffer = buffer.slice(end + 1)) {
    const message = JSON.parse(buffer.slice(0, end));
    if (waiting.has(message.id)) {
      waiting.get(message.id)(message);
      waiting.delete(message.id);
    }
  }
});
const send = (method, params = {}, sessionId = undefined) => new Promise((resolve) => {
  waiting.set(++id, resolve);
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
setTimeout(() => { console.log('no answer from the browser'); process.exit(1); }, 50000);
(async () => {
  const target = (await send('Target.createTarget', { url })).result.targetId;
  const session = (await send('Target.attachToTarget', { targetId: target, flatten: true })).result.sessionId;
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true }, session)).result.result.value;
  // The page itself, loaded: not the blank page the target starts on.
  while (await evaluate(`location.protocol === 'file:' && document.readyState === 'complete'
    && document.getElementById('onde') !== null`) !== true) await sleep(50);
  const now = () => evaluate(`[document.getElementById('onde').textContent,
    [...document.querySelectorAll('section.passo')].filter((s) => s.offsetParent !== null)
      .map((s) => s.dataset.passo).join(','), location.hash].join(' | ')`);
  // What the page shows once it shows the next expected state, or, after
  // five seconds, what it shows then: a loaded machine may take its time.
  const expected = process.env.EXPECTED.split('\n');
  const shown = async () => {
    const want = expected[seen.length];
    let got = await now();
    for (let waited = 0; got !== want && waited < 5000; waited += 50) {
      await sleep(50);
      got = await now();
    }
    return got;
  };
  const seen = [];
  const key = async (name, code) => {
    for (const type of ['keyDown', 'keyUp']) {
      await send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: code }, session);
    }
  };
  const click = async (button) => {
    const box = await evaluate(`(() => { const r = document.getElementById('${button}').getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await send('Input.dispatchMouseEvent', { type, x: box[0], y: box[1], button: 'left', clickCount: 1 }, session);
    }
  };
  seen.push(await shown());
  await key('ArrowRight', 39); seen.push(await shown());
  await key('ArrowRight', 39); seen.push(await shown());
  await click('anterior'); seen.push(await shown());
  await key('ArrowLeft', 37); seen.push(await shown());
  await click('proximo'); seen.push(await shown());
  await evaluate("location.hash = '#passo-3'");
  seen.push(await shown());
  console.log(seen.join('\n'));
  await send('Browser.close');
  process.exit(0);
})();
EOF
  n=$commands
  expected="passo $((n - 1)) de $n | $((n - 1)) | #passo-$((n - 1))
passo $n de $n | $n | #passo-$n
passo $n de $n | $n | #passo-$n
passo $((n - 1)) de $n | $((n - 1)) | #passo-$((n - 1))
passo $((n - 2)) de $n | $((n - 2)) | #passo-$((n - 2))
passo $((n - 1)) de $n | $((n - 1)) | #passo-$((n - 1))
passo 3 de $n | 3 | #passo-3"
  went="$(EXPECTED="$expected" timeout 60 "${offline[@]}" node "$work/teclas.js" "$browser" "file://$page#passo-$((commands - 1))" \
    "${flags[@]}")" || fail "the page could not be driven: $went"
  [[ "$went" == "$expected" ]] ||
    { echo "going through the page (→, →, anterior, ←, próximo, #passo-3) showed:"; echo "$went"; exit 1; }
else
  echo "node is not installed: the keys and buttons of the page are not tried"
fi

# With passos, a section of its own for each link written.
"$explorer" --html "$work/passos.html" "$steps" >/dev/null 2>&1
written="$(dom "file://$work/passos.html" | steps_of)"
[[ "$(grep -c $'^[0-9]*\t' <<<"$written")" == 14 ]] ||
  fail "the page with passos has not 6 commands and 8 writes"
grep -qF $'\tinserir 40 quarenta (passo 5: e3.next: e1 -> novo)\t' <<<"$written" ||
  { echo "no section for the fifth write of inserir:"; echo "$written"; exit 1; }
# The same script saved with CRLF line ends (Notepad's): the same page, byte
# for byte, its headings without the carriage return.
sed 's/$/\r/' "$steps" >"$work/crlf.txt"
"$explorer" --html "$work/crlf.html" "$work/crlf.txt" >/dev/null 2>&1
crlf="$(dom "file://$work/crlf.html" | steps_of)"
[[ "$crlf" == "$written" ]] || { echo "a CRLF script's page shows:"; echo "$crlf"; exit 1; }
cmp "$work/crlf.html" "$work/passos.html" || fail "a CRLF script's page differs from its LF twin's"

# Cut by SIGINT in the middle of a long script: the script's first 40 lines
# reach the explorer, which waits for the rest; then the signal, as Ctrl-C
# sends it. The page opens with those 40 steps, and says it was cut.
for i in $(seq 1000); do printf 'inserir %d e%d\npop\n' "$i" "$i"; done >"$work/longo.txt"
mkfifo "$work/entrada"
set -m  # a job of its own, so that SIGINT is not ignored in it
"$explorer" --html "$work/cortada.html" - <"$work/entrada" >/dev/null 2>&1 &
explorer_pid=$!
set +m
exec 3>"$work/entrada"
head -n 40 "$work/longo.txt" >&3
for _ in $(seq 300); do
  (($(grep -c '<section class="passo' "$work/cortada.html" 2>/dev/null || true) >= 40)) && break
  sleep 0.1
done
kill -INT "$explorer_pid"
status=0
wait "$explorer_pid" || status=$?
exec 3>&-
[[ "$status" == 130 ]] || fail "the explorer was not ended by SIGINT: status $status"
cut="$(dom "file://$work/cortada.html" | steps_of)"
[[ "$(grep -c $'^[0-9]*\t' <<<"$cut")" == 40 ]] || fail "the page cut short holds $(grep -c $'^[0-9]*\t' <<<"$cut") steps, not 40"
grep -qx "onde: passo 1 de 40" <<<"$cut" || fail "the page cut short counts: $(grep '^onde' <<<"$cut")"
grep -q $'^40\t-\tpop\t' <<<"$cut" || fail "the 40th step is not the 40th line"
if ! grep -q '<footer id="fim">' "$work/cortada.html"; then
  grep -qx "aviso: a sessão não chegou ao fim (foi interrompida, ou ainda está em andamento): a página tem só os passos até ali" <<<"$cut" ||
    fail "the page cut short does not say so: $(grep '^aviso' <<<"$cut")"
fi

# For a person to look at: the refused line, in red, on the broken ring.
timeout 60 "${offline[@]}" "$browser" "${flags[@]}" --window-size=1000,800 \
  --screenshot="$work/sessao.png" "file://$page#passo-$refused_at" >/dev/null 2>&1
[[ -s "$work/sessao.png" ]] || fail "no screenshot"
echo "pictures: $commands SVG and DOT files without Graphviz; the page in Chromium: $commands steps, one shown at a time, gone through with the keys and buttons, the refused ones marked; cut by SIGINT, 40 steps; screenshot $work/sessao.png"
