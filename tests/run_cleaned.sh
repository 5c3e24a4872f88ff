#!/usr/bin/env bash
# Runs a test's command so that everything it starts ends with it, however it
# ends: passing, failing, or killed outright (ctest's timeout sends SIGKILL to
# the test's own process alone, which no trap sees, and a tmux server, a
# browser or a debugger it started would go on running).
#   run_cleaned.sh COMMAND [ARGUMENT...]
# The command runs in a process group of its own; a watcher, outside it and
# no descendant of this script, waits for this script to end, however it does, and then ends that group and
# runs the commands the test registered in the file named by
# LISTADUPLAENC_CLEANUP (as tests/tmux_session.sh registers the end of its
# tmux server: a daemon leaves the group). The command's status is this
# script's.
set -uo pipefail

if [[ "${1:-}" == "--watch" ]]; then
  # run_cleaned.sh --watch PID GROUP STATE: what the watcher does.
  watched="$2" group="$3" state="$4"
  trap '' HUP INT TERM
  while kill -0 "$watched" 2>/dev/null; do
    sleep 0.2
  done
  kill -TERM -- "-$group" 2>/dev/null
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 -- "-$group" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$group" 2>/dev/null
  # Twice: a daemon that a killed client was starting may come up a moment
  # after its client's end.
  if [[ -f "$state/commands" ]]; then
    bash "$state/commands" >/dev/null 2>&1
    sleep 1
    bash "$state/commands" >/dev/null 2>&1
  fi
  rm -rf "$state"
  exit 0
fi

[[ $# -gt 0 ]] || { echo "usage: run_cleaned.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
state="$(mktemp -d "${TMPDIR:-/tmp}/listaduplaenc-test.XXXXXX")"
export LISTADUPLAENC_CLEANUP="$state/commands"
: >"$LISTADUPLAENC_CLEANUP"
# With job control, each job is a process group of its own, whose number is
# the job's; and, unlike a job of a script without it, keeps its standard
# input and does not ignore SIGINT, which a test may send to what it starts.
set -m
"$@" &
child=$!
set +m
# The watcher is no child of this script (the subshell that starts it ends at
# once): ctest's timeout ends the test's descendants with it, and would end
# the watcher too.
(bash "$0" --watch $$ "$child" "$state" </dev/null >/dev/null 2>&1 &)
# Interrupted by hand, the command goes with it (the watcher ends the rest).
trap 'kill -TERM -- "-$child" 2>/dev/null' INT TERM HUP
wait "$child"
status=$?
exit "$status"
