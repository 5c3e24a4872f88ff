#!/usr/bin/env bash
# One Ctrl-C ends a long print: gdb in tmux, as a student types, prints a
# list of 1000000 elements with no limit on the walk, and one Ctrl-C comes
# while the printer walks. gdb must then show the value as it is
# ({head = 0x...}) and give the prompt back, without walking the list again
# to print its elements. Skips (77), saying why, without gdb or tmux.
#
# Usage: interrupt_test.sh PROGRAM DEBUG_PY
set -uo pipefail
program="$1" debug_py="$2"
export LC_ALL=C.UTF-8
command -v gdb >/dev/null || { echo "skipped: gdb is not installed (Debian: gdb)"; exit 77; }
command -v tmux >/dev/null || { echo "skipped: tmux is not installed (Debian: tmux)"; exit 77; }
server="listaduplaenc-interrupt-$$"
trap 'tmux -L "$server" kill-server 2>/dev/null' EXIT
# Under tests/run_cleaned.sh, the server and gdb in its pane end also when
# the test is killed outright.
if [[ -n "${LISTADUPLAENC_CLEANUP:-}" ]]; then
  printf '%s\n' "for pane in \$(tmux -L $server list-panes -a -F '#{pane_pid}'); do kill -KILL -- -\$pane; done" \
    "tmux -L $server kill-server" >>"$LISTADUPLAENC_CLEANUP"
fi
screen() { tmux -L "$server" capture-pane -p -S -100; }
wait_for() {  # LINE, as gdb writes it: up to two minutes
  for _ in $(seq 1 240); do
    screen | grep -qxF -- "$1" && return 0
    sleep 0.5
  done
  screen
  echo "gdb never showed: $1"
  exit 1
}
tmux -L "$server" new-session -d -x 200 -y 50 \
  "gdb -nx -iex 'source $debug_py' -ex 'set pagination off' -ex 'set listaduplaenc-limit 0' \
     -ex 'break pause' -ex run -ex up -ex 'echo ready\\n' --args '$program' 1000000"
wait_for "ready"
if screen | grep -qiE "ptrace|not permitted"; then
  echo "skipped: gdb may not trace a process here"
  exit 77
fi
tmux -L "$server" send-keys 'clear' Enter 'print grande' Enter
sleep 1
tmux -L "$server" send-keys C-c
tmux -L "$server" send-keys 'echo after\n' Enter
wait_for "after"
shown="$(screen)"
if grep -q "\[0\] = {key" <<<"$shown" || ! grep -qE '^\{head = 0x[0-9a-f]+\}' <<<"$shown"; then
  echo "$shown" | cut -c1-160 | tail -n 20
  echo "after one Ctrl-C, gdb went on to print the elements"
  exit 1
fi
grep -c "KeyboardInterrupt" <<<"$shown" | grep -qx 1 ||
  { echo "$shown" | tail -n 20; echo "the interruption was not reported once"; exit 1; }
echo "one Ctrl-C ended the print; gdb showed the value as it is"
