#!/usr/bin/env bash
# The explorer in a real terminal, as a person uses it: tmux types the
# commands (send-keys) and reads the screen (capture-pane). Skips (exit 77)
# when tmux is not installed.
# Usage: tmux_test.sh EXPLORER
set -euo pipefail
explorer="$1"
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }

socket="listaduplaenc-test-$$"
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
# A clean environment: colours on (a terminal, NO_COLOR unset).
tmux_ -f /dev/null new-session -d -x 120 -y 40 "env -u NO_COLOR TERM=xterm '$explorer'"

screen() { tmux_ capture-pane -p -t 0; }
# Waits until the screen shows the text (at most 10 s).
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "the screen never showed: $1"
  echo "---- screen"
  screen
  exit 1
}
type_line() { tmux_ send-keys -t 0 -l "$1"; tmux_ send-keys -t 0 Enter; }

wait_for "lista>"
type_line "inserir 10 dez"
wait_for 'next: [0] 10 "dez" => [0]'
# In a terminal the changed links are coloured.
tmux_ capture-pane -e -p -t 0 | grep -qF $'33m=>' ||
  { echo "no colour in a terminal"; tmux_ capture-pane -e -p -t 0 | od -c | head; exit 1; }
type_line "inserir 20 vinte"
type_line "inserir 30 trinta"
wait_for 'next: [0] 10 "dez" -> [1] 20 "vinte" => [2] 30 "trinta" => [0]'
wait_for 'prev: [2] 30 "trinta" => [1] 20 "vinte" -> [0] 10 "dez" => [2]'
type_line "remover 20"
wait_for 'desligado: 20 "vinte", next -> [1], prev -> [0]'
type_line "ligar 1 prev 1"
wait_for "anel quebrado: element 1 (key 30): prev is element 1 (key 30), but element 1's next is element 0 (key 10)"
type_line "tamanho"
wait_for "exploraduplaenc: tamanho recusado, o anel esta quebrado"
type_line "ligar 1 prev 0"
type_line "tamanho"
wait_for_count() {
  for _ in $(seq 100); do
    [[ "$(screen | grep -cxF -- "$1")" -ge "$2" ]] && return 0
    sleep 0.1
  done
  echo "the screen never showed $2 lines: $1"; screen; exit 1
}
wait_for_count "2" 1
# The prompt is not echoed back as a command: interactive mode has no echo.
if screen | grep -qxF "> inserir 10 dez"; then echo "interactive mode echoed a line"; screen; exit 1; fi
type_line "sair"
for _ in $(seq 100); do
  tmux_ has-session 2>/dev/null || { echo "explorer in tmux: as expected"; exit 0; }
  sleep 0.1
done
echo "sair did not end the explorer"; screen; exit 1
