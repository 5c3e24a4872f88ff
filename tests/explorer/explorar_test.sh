#!/usr/bin/env bash
# The command that builds and starts the explorer (the build's `explorar`
# target), typed in a terminal as the README says: the explorer must get the
# terminal (its prompt, what is typed, its drawing at once) and the command
# must end with status 0 when it is left with `sair`, though lines typed in
# it were refused (a typo, pop on an empty list): a student's session is no
# failed build. Skips (exit 77) when tmux is not installed.
# Usage: explorar_test.sh COMMAND...   (run in the folder it is typed in)
set -euo pipefail
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }
status="$(mktemp)"
rm -f "$status"
tmux_socket="listaduplaenc-explorar-$$"
# A build step may come first: at most 120 s.
wait_seconds=120
source "$(dirname "$0")/../tmux_session.sh"
# Each line is typed at the prompt, once the explorer has answered the last.
type_prompt="lista>"
trap 'tmux_stop; rm -f "$status"' EXIT
typed="$(printf '%q ' "$@")"
tmux_ new-session -d -x 150 -y 40 -c "$PWD" \
  "env -u NO_COLOR TERM=xterm $typed; echo \$? >'$status'; sleep 300"

wait_for "lista>"
type_line "pop"
wait_for "exploraduplaenc: pop: a lista está vazia"
type_line "insrir 10 dez"
wait_for "(você quis dizer inserir?)"
type_line "inserir 10 dez"
wait_for 'e1 [0] 10 "dez" => e1 [0]'
type_line "sair"
wait_seconds=30 wait_for_file "$status"
[[ "$(cat "$status" 2>/dev/null)" == 0 ]] ||
  { echo "'$*' did not end with status 0 after refused lines and sair"; screen; exit 1; }
echo "'$*' started the explorer on the terminal"
