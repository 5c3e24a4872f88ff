# The helpers of the tests that use a program in a real terminal, as a person
# does: tmux types (send-keys) and reads the screen (capture-pane). Sourced
# after `set -euo pipefail`; each test runs on a tmux server of its own, named
# by tmux_socket, and stops it with tmux_stop (in its EXIT trap; run by
# tests/run_cleaned.sh, also when the test is killed).
#   tmux_socket=listaduplaenc-NAME-$$; source tests/tmux_session.sh
#   tmux_ new-session -d -x 120 -y 40 "COMMAND"
#   wait_for "lista>"; type_line "inserir 10 dez"
# wait_for and wait_for_count give up after wait_seconds (10 by default).
: "${tmux_socket:?set tmux_socket before sourcing tmux_session.sh}"
: "${wait_seconds:=10}"

tmux_() { tmux -L "$tmux_socket" -f /dev/null "$@"; }
# Ends the programs in the panes (each pane is a session of its own, which
# the server's end only sends a hangup) and the server.
tmux_stop() {
  local pane
  for pane in $(tmux_ list-panes -a -F '#{pane_pid}' 2>/dev/null); do
    kill -KILL -- "-$pane" 2>/dev/null || true
  done
  tmux_ kill-server 2>/dev/null || true
}
# The server is a daemon, outside the test's process group: under
# tests/run_cleaned.sh, the same is done when the test is killed outright.
if [[ -n "${LISTADUPLAENC_CLEANUP:-}" ]]; then
  printf '%s\n' "$(declare -f tmux_ tmux_stop)" "tmux_socket=$(printf '%q' "$tmux_socket")" \
    tmux_stop >>"$LISTADUPLAENC_CLEANUP"
fi
screen() { tmux_ capture-pane -p -t 0; }
fail() {
  echo "$1"
  echo "---- screen"
  screen
  exit 1
}
# Waits until the screen shows the text.
wait_for() {
  for _ in $(seq $((wait_seconds * 10))); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
# Waits until a whole line of the screen is the text, at least N times.
wait_for_count() {
  for _ in $(seq $((wait_seconds * 10))); do
    [[ "$(screen | grep -cxF -- "$1")" -ge "$2" ]] && return 0
    sleep 0.1
  done
  fail "the screen never showed $2 lines: $1"
}
type_line() {
  tmux_ send-keys -t 0 -l "$1"
  tmux_ send-keys -t 0 Enter
}
# Waits until the file holds something, for at most wait_seconds.
wait_for_file() {
  for _ in $(seq $((wait_seconds * 10))); do
    [[ -s "$1" ]] && return 0
    sleep 0.1
  done
}
