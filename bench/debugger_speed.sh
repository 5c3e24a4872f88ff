#!/usr/bin/env bash
# How long gdb's `print` and lldb's `frame variable` take to show a ListaEnc
# of N elements (100000 unless given) with the printers, in the same run, and
# the ratio of the two. A measure, not a test: nothing here fails on a time.
#
# Usage: [DEBUG_PY=another copy of the script] bench/debugger_speed.sh PROGRAM [N]
#   PROGRAM: tests/debugger's listaduplaenc_debugger_program (build/dev/tests/debugger/)
set -euo pipefail
program="$1" size="${2:-100000}"
debug_py="${DEBUG_PY:-$(cd "$(dirname "$0")/.." && pwd)/debugger/listaduplaenc_debug.py}"
for dir in /usr/lib/llvm-*/lib/python3*/dist-packages; do
  [[ -d "$dir/lldb" ]] && export PYTHONPATH="$dir${PYTHONPATH:+:$PYTHONPATH}"
done
gdb_time="$(gdb -nx -batch -iex "source $debug_py" -ex 'break pause' -ex run -ex up \
  -ex 'python import time; t0 = time.time()' -ex 'print grande' \
  -ex 'python print("time %.3f" % (time.time() - t0))' -ex kill --args "$program" "$size" 2>&1 |
  sed -n 's/^time //p')"
script="$(mktemp)"
trap 'rm -f "$script"' EXIT
cat >"$script" <<'LLDB'
breakpoint set --name pause
process launch
frame select 1
script import time; t0 = time.time()
frame variable grande
script print("time %.3f" % (time.time() - t0))
process kill
LLDB
lldb_time="$(lldb --no-lldbinit --batch -o "command script import $debug_py" -s "$script" -- \
  "$program" "$size" 2>&1 | sed -n 's/^time //p')"
echo "gdb print: ${gdb_time} s; lldb frame variable: ${lldb_time} s; lldb/gdb: $(python3 -c "print('%.1f' % ($lldb_time / $gdb_time))")"
