# The helpers of the tests that use a program in a real terminal, as a person
# does: tmux types (send-keys) and reads the screen (capture-pane). Sourced
# after `set -euo pipefail`; each test runs on a tmux server of its own, named
# by tmux_socket, and stops it with tmux_stop (in its EXIT trap; run by
# tests/run_cleaned.sh, also when the test is killed).
#   tmux_socket=listaduplaenc-NAME-$$; source tests/tmux_session.sh
#   tmux_ new-session -d -x 120 -y 40 "COMMAND"
#   tmux_replace_session -x 120 -y 40 "ANOTHER COMMAND"
#   type_prompt="lista>"; type_line "inserir 10 dez"
# The waits give up after wait_seconds (30 by default).
: "${tmux_socket:?set tmux_socket before sourcing tmux_session.sh}"
: "${wait_seconds:=30}"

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
# Starts a new session 0 (new-session's arguments) in place of the one
# there. The server is never left without a session: one that has just lost
# its last session exits, and a client that reaches it in that moment fails
# ("server exited unexpectedly").
tmux_replace_session() {
  tmux_ new-session -d -s next "$@"
  tmux_ kill-session -t 0
  tmux_ rename-session -t next 0
}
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
# The line the cursor is on (trailing blanks dropped, as capture-pane does).
cursor_line() {
  local row
  row="$(tmux_ display-message -p -t 0 '#{cursor_y}')"
  screen | sed -n "$((row + 1))p"
}
# Waits until the cursor's line is exactly the text: the program is waiting
# there for what is typed next.
wait_for_cursor_line() {
  for _ in $(seq $((wait_seconds * 10))); do
    [[ "$(cursor_line)" == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the cursor's line never was: $1"
}
# Types a line and Enter. Where type_prompt is set (the program's prompt, as
# the screen shows it), first waits until the program sits at its prompt, as
# a person waits before typing: nothing typed reaches it while it is still
# answering the line before.
type_line() {
  if [[ -n "${type_prompt:-}" ]]; then
    wait_for_cursor_line "$type_prompt"
  fi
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
