#!/usr/bin/env bash
# The explorer in a Windows console (Wine's, in tmux), typed at with accents:
# what is typed reaches it as the same UTF-8 bytes a script holds, and what it
# writes is drawn as the same text. The typed session and the same lines run
# as a script keep their DOT files (--dot), which must be byte for byte the
# same. Skips (exit 77) when tmux is not installed.
# Usage: console_test.sh EXPLORER WORK RUNNER...
set -euo pipefail
explorer="$1" work="$2"
runner=("${@:3}")
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

tmux_socket="listaduplaenc-console-$$"
wait_seconds=30
source "$here/../tmux_session.sh"
trap tmux_stop EXIT
start="$(printf '%q ' "${runner[@]}" "$explorer" --dot digitado)"
tmux_ new-session -d -x 120 -y 40 "LANG=C.UTF-8 $start; echo \$? >status; sleep 60"

lines=("inserir 1 João" "inserir 2 ação, é" "getnth 1")
wait_for "lista>"
type_line "${lines[0]}"
wait_for 'next: e1 [0] 1 "João" => e1 [0]'
type_line "${lines[1]}"
wait_for 'next: e1 [0] 1 "João" => e2 [1] 2 "ação, é" => e1 [0]'
type_line "${lines[2]}"
wait_for '2 ação, é'
# A refused line typed at the prompt: its message, and the session still ends
# with status 0.
type_line "insrir 3 três"
wait_for "(você quis dizer inserir?)"
type_line "sair"
wait_for_file status
[[ "$(cat status 2>/dev/null)" == 0 ]] || { echo "the explorer did not end with status 0"; screen; exit 1; }

printf '%s\n' "${lines[@]}" >roteiro.txt
"${runner[@]}" "$explorer" --sem-desenho --dot roteiro roteiro.txt >roteiro.out
for step in 001 002 003; do
  cmp "digitado/passo-$step.dot" "roteiro/passo-$step.dot" ||
    { echo "step $step: typed and scripted texts differ"; exit 1; }
done
grep -qF 'ação, é' roteiro/passo-002.dot ||
  { echo "the DOT text does not hold the UTF-8 text"; cat roteiro/passo-002.dot; exit 1; }
# The console's code pages are given back at the end: cmd's chcp says the
# same before and after the explorer ran in its console.
rm -f status
tmux_stop
start="$(printf '%q ' "${runner[@]}" cmd /c "chcp & $(printf 'Z:%s' "$(tr / '\\' <<<"$explorer")") & chcp")"
tmux_ new-session -d -x 120 -y 40 "LANG=C.UTF-8 $start; echo \$? >status; sleep 60"
wait_for "lista>"
type_line "inserir 1 João"
wait_for 'next: e1 [0] 1 "João" => e1 [0]'
type_line "sair"
wait_for_file status
mapfile -t pages < <(screen | grep -E '^Active code page: [0-9]+' || true)
((${#pages[@]} == 2)) || { echo "chcp did not answer twice"; screen; exit 1; }
[[ "${pages[0]}" == "${pages[1]}" ]] ||
  { echo "the explorer left the console in another code page: ${pages[0]}, then ${pages[1]}"; exit 1; }
echo "the console under Wine: typed and scripted accents are the same bytes, drawn as typed; the code pages given back"
