#!/usr/bin/env bash
# Runs a debugger session on the test program and compares what it shows,
# addresses normalised, with the expected transcript; also the pictures it
# wrote. Skips (77), saying why, where the debugger is missing or may not
# trace a process.
#
# Usage: debugger_test.sh gdb|lldb PROGRAM DEBUG_PY WORK EXPECTED_DIR
set -uo pipefail
kind="$1" program="$2" debug_py="$3" work="$4" expected="$5"
here="$(cd "$(dirname "$0")" && pwd)"
export LC_ALL=C.UTF-8
# lldb imports the script as a module: no byte code beside it in the sources.
export PYTHONDONTWRITEBYTECODE=1
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# Addresses of the process differ from run to run: each becomes 0xADDR; the
# small ones written on purpose (0x10) stay. So do process ids.
normalise() {
  sed -e 's/0x[0-9a-f]\{6,\}/0xADDR/g' -e 's/process [0-9][0-9]*/process PID/g' \
    -e 's/<user expression [0-9]*>/<user expression N>/g'
}

case "$kind" in
  gdb)
    command -v gdb >/dev/null || { echo "skipped: gdb is not installed (Debian: gdb)"; exit 77; }
    gdb -nx -batch -iex "source $debug_py" -x "$here/session.gdb" "$program" >raw.txt 2>&1
    ;;
  lldb)
    command -v lldb >/dev/null || { echo "skipped: lldb is not installed (Debian: lldb)"; exit 77; }
    # Debian's lldb finds its Python module only when told where it is.
    for dir in /usr/lib/llvm-*/lib/python3*/dist-packages; do
      [[ -d "$dir/lldb" ]] && export PYTHONPATH="$dir${PYTHONPATH:+:$PYTHONPATH}"
    done
    lldb --no-lldbinit --batch -o "command script import $debug_py" \
      -s "$here/session.lldb" -- "$program" >raw.txt 2>&1
    ;;
esac
if grep -qiE "ptrace|Operation not permitted|could not attach|error: process launch failed" raw.txt; then
  echo "skipped: $kind may not trace a process here:"
  grep -iE "ptrace|not permitted|attach|launch failed" raw.txt | head -n 3
  exit 77
fi
# What follows the first marker, without the debugger's own closing lines.
sed -n '/^===/,$p' raw.txt | grep -v -e '^\[Inferior ' -e '^Process [0-9]* exited' | normalise >shown.txt
status=0
if ! diff -u "$expected/$kind.txt" shown.txt; then
  echo "$kind shows otherwise than $expected/$kind.txt (above: - expected, + shown)"
  status=1
fi
for picture in lista.dot lista-pt.dot nos.dot elemento.dot sentinela.dot; do
  if ! cmp "$expected/$picture" "$picture"; then
    echo "$picture differs from $expected/$picture"
    diff -u "$expected/$picture" "$picture" | head -n 20
    status=1
  fi
done
[[ "$status" == 0 ]] && echo "$kind: the session and its pictures as expected"
exit "$status"
