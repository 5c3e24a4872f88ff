#!/usr/bin/env bash
# A test stopped by ctest's timeout (SIGKILL to it and its descendants,
# which no trap sees) leaves nothing running when tests/run_cleaned.sh ran it: not the
# tmux server it started, nor the program looping in its pane (which ignores
# the hangup the server's end sends), nor a program it started in the
# background, as a browser or a debugger. Skips (77) without tmux.
# Usage: killed_test.sh WORK CTEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$1" ctest="$2"
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
socket="listaduplaenc-killed-$$"
fail() {
  echo "$1"
  tmux -L "$socket" kill-server 2>/dev/null || true
  exit 1
}

# The planted test: what a test of the explorer does, then it hangs.
cat >"$work/planted.sh" <<EOF
set -euo pipefail
tmux_socket=$socket
source "$here/../tmux_session.sh"
trap tmux_stop EXIT
tmux_ new-session -d "trap '' HUP; echo \\\$\\\$ >'$work/looping'; while :; do sleep 0.1; done"
sleep 1000 &
echo \$! >"$work/background"
echo \$\$ >"$work/test"
sleep 1000
EOF
# Run by ctest as this build runs it, under run_cleaned.sh, and stopped by
# its timeout.
cat >"$work/CTestTestfile.cmake" <<EOF
add_test(planted "$(command -v bash)" "$here/../run_cleaned.sh" "$(command -v bash)" "$work/planted.sh")
set_tests_properties(planted PROPERTIES TIMEOUT 4)
EOF
(cd "$work" && "$ctest" >"$work/ctest.out" 2>&1) || true
grep -q "Timeout" "$work/ctest.out" || fail "ctest did not stop the planted test by its timeout: $(cat "$work/ctest.out")"
[[ -s "$work/looping" && -s "$work/background" && -s "$work/test" ]] ||
  fail "the planted test never started its server and programs"

# A process still there and not a zombie (a killed orphan waits a moment for
# its new parent to reap it).
running() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)" || return 1
  [[ -n "$state" && "$state" != Z* ]]
}
alive=()
for _ in $(seq 100); do
  alive=()
  for name in looping background test; do
    pid="$(cat "$work/$name")"
    running "$pid" && alive+=("$name ($pid)")
  done
  tmux -L "$socket" has-session 2>/dev/null && alive+=("the tmux server")
  [[ ${#alive[@]} -eq 0 ]] && break
  sleep 0.1
done
if [[ ${#alive[@]} -ne 0 ]]; then
  for name in looping background test; do kill -KILL "$(cat "$work/$name")" 2>/dev/null || true; done
  fail "still running 10 s after ctest stopped the test: ${alive[*]}"
fi
echo "stopped by ctest's timeout, the test left nothing running: its tmux server, the program in its pane and its background program ended"
