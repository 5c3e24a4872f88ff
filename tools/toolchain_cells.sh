#!/usr/bin/env bash
# Builds and tests the project with the toolchains its users have, one cell
# each, every one with the whole suite (ctest) and the demonstration's golden
# transcript:
#   mingw-static  Windows x86_64 (MinGW-w64), static library, under Wine
#   mingw-dll     the same, the library and the C++ runtime as DLLs
#   libc++        Clang with libc++, as on macOS
#   m32           GCC, 32-bit x86
# Arguments narrow the cells (tools/toolchain_cells.sh mingw-dll). GoogleTest
# is built for each toolchain from Debian's sources (tools/googletest.sh).
# Prints, per cell, the tests passed and skipped, and why each skipped; fails
# if a test fails, or skips without saying why. Logs stay in build/cells.
set -euo pipefail
cd "$(dirname "$0")/.."
root=build/cells
mkdir -p "$root"
all=(mingw-static mingw-dll libc++ m32)
cells=("$@")
((${#cells[@]})) || cells=("${all[@]}")

# The Windows cells' tests start hundreds of Wine processes, a few at once. A
# Wine server that stops when the last of them ends (three seconds later) and
# a program that starts just then fails at once with no output: one server is
# kept running through a cell's tests, in the prefix wine-run.sh uses, and is
# stopped after them.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/listaduplaenc-wine-$(id -u)}"
export WINEPREFIX
keep_wine_server() {
  # Made first, if it is not there yet, by a run of Wine's own command shell.
  cmake/toolchains/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
  # The server that run started stops first, and a lasting one takes its place.
  wineserver --kill >/dev/null 2>&1 || true
  wineserver --wait >/dev/null 2>&1 || true
  wineserver --persistent || echo "could not keep a Wine server running; going on without one"
  # Wine's own background programs (services.exe and others) start with the
  # first program and live as long as the server: started here, they hold no
  # test's output open, which would keep ctest waiting for its end.
  cmake/toolchains/wine-run.sh cmd /c exit </dev/null >/dev/null 2>&1 || true
}
stop_wine_server() { wineserver --kill >/dev/null 2>&1 || true; }
trap stop_wine_server EXIT

failed=0
for cell in "${cells[@]}"; do
  shared=OFF
  case "$cell" in
    mingw-static) toolchain=mingw-w64-x86_64 ;;
    mingw-dll) toolchain=mingw-w64-x86_64 shared=ON ;;
    libc++) toolchain=clang-libc++ ;;
    m32) toolchain=gcc-m32 ;;
    *) echo "no cell $cell; the cells: ${all[*]}" >&2; exit 2 ;;
  esac
  file="cmake/toolchains/$toolchain.cmake"
  gtest="build/gtest-$toolchain"
  dir="$root/$cell"
  log="$root/$cell.log"
  start=$SECONDS
  rm -rf "$dir"
  [[ "$toolchain" == mingw-* ]] && keep_wine_server
  if ! { tools/googletest.sh "$gtest" --toolchain "$file" &&
    cmake -S . -B "$dir" -G Ninja --toolchain "$file" -DCMAKE_BUILD_TYPE=Debug \
      -DBUILD_SHARED_LIBS="$shared" -DLISTADUPLAENC_WARNINGS_AS_ERRORS=ON \
      -DCMAKE_PREFIX_PATH="$PWD/$gtest" &&
    cmake --build "$dir" &&
    (cd "$dir" && ctest -V -j "${CELL_JOBS:-4}" --no-tests=error); } >"$log" 2>&1; then
    [[ "$toolchain" == mingw-* ]] && stop_wine_server
    echo "FAIL  $cell (log: $log)"
    grep -E "\*\*\*Failed|\(Failed\)|error:" "$log" | head -n 20 || true
    # What each failed test printed: ctest -V puts its number before each line.
    for number in $(sed -nE 's/^[0-9]+\/[0-9]+ Test +#([0-9]+): .*\*\*\*Failed.*/\1/p' "$log"); do
      echo "---- what test $number printed:"
      grep -E "^$number: " "$log" | tail -n 40 || true
    done
    failed=1
    continue
  fi
  [[ "$toolchain" == mingw-* ]] && stop_wine_server
  summary="$(grep -E "tests passed, [0-9]+ tests failed out of" "$log")"
  skipped="$(grep -cE "^[[:space:]]+[0-9]+ - .* \(Skipped\)$" "$log" || true)"
  # Each skip's reason is the next line of the same test (ctest -V puts its
  # number before each line) after GoogleTest's "file:line: Skipped"; tests
  # running at once mix their lines.
  reasons="$(awk '
    /^[0-9]+: .*: Skipped$/ { split($0, part, ":"); waiting[part[1]] = 1; next }
    { split($0, part, ":") }
    part[1] in waiting { delete waiting[part[1]]; sub(/^[0-9]+: /, ""); print }
  ' "$log" | sort | uniq -c || true)"
  told="$(printf '%s\n' "$reasons" | awk 'NF > 1 {n += $1} END {print n + 0}')"
  echo "pass  $cell: $summary; $skipped skipped ($((SECONDS - start)) s)"
  if [[ -n "$reasons" ]]; then
    printf '%s\n' "$reasons" | sed 's/^/        /'
  fi
  if ((told != skipped)); then
    echo "FAIL  $cell: $skipped tests skipped, $told of them said why (log: $log)"
    failed=1
  fi
done
exit "$failed"
