#!/usr/bin/env bash
# The command that builds and runs the demonstration (the build's `demonstrar`
# target): it ends with status 0 and, after the build tool's own lines (Ninja's
# start with "["), prints the transcript byte for byte; with CRLF=1 (a Windows
# program) with CRLF line ends.
# Usage: demonstrar_test.sh TRANSCRIPT CRLF COMMAND...
set -euo pipefail
transcript="$1" crlf="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
"$@" >"$work/out" 2>"$work/err" || status=$?
[[ "$status" == 0 ]] || { echo "'$*' ended with status $status"; cat "$work/err"; exit 1; }
expected="$transcript"
if [[ "$crlf" == 1 ]]; then
  sed 's/$/\r/' "$transcript" >"$work/expected"
  expected="$work/expected"
fi
# The build tool's lines come first.
tool_lines="$(grep -c '^\[' "$work/out" || true)"
head -n "$tool_lines" "$work/out" | grep -qv '^\[' &&
  { echo "the build tool's lines are not all before the transcript:"; cat "$work/out"; exit 1; }
tail -n +"$((tool_lines + 1))" "$work/out" >"$work/program"
cmp "$work/program" "$expected" || { echo "'$*' printed otherwise:"; cat "$work/out"; exit 1; }
echo "'$*' built and ran the demonstration: the transcript as it is"
