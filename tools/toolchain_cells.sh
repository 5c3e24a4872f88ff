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

# Under Wine, about one run of a Windows cell in three on two cores has one
# test whose program ends at once with no output and a failing status, a
# different test each time (seen with and without one Wine server kept
# running through the cell). A test that fails so is run again, up to three
# times in all: a test that really fails fails every time.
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
  repeat=()
  [[ "$toolchain" == mingw-* ]] && repeat=(--repeat until-pass:3)
  if ! { tools/googletest.sh "$gtest" --toolchain "$file" &&
    cmake -S . -B "$dir" -G Ninja --toolchain "$file" -DCMAKE_BUILD_TYPE=Debug \
      -DBUILD_SHARED_LIBS="$shared" -DLISTADUPLAENC_WARNINGS_AS_ERRORS=ON \
      -DCMAKE_PREFIX_PATH="$PWD/$gtest" &&
    cmake --build "$dir" &&
    (cd "$dir" && ctest -V -j "${CELL_JOBS:-4}" --no-tests=error "${repeat[@]}"); } >"$log" 2>&1; then
    echo "FAIL  $cell (log: $log)"
    grep -E "\*\*\*Failed|\(Failed\)|error:" "$log" | head -n 20 || true
    # What each failed test printed: ctest -V puts its number before each line.
    for number in $(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#([0-9]+): .*\*\*\*Failed.*/\1/p' "$log" | sort -un); do
      echo "---- what test $number printed:"
      grep -E "^$number: " "$log" | tail -n 40 || true
    done
    failed=1
    continue
  fi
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
  # Tests that passed only when run again, named so that a flaky one is seen.
  again="$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*\*\*\*Failed.*/\1/p' "$log" | sort -u)"
  if [[ -n "$again" ]]; then
    printf '%s\n' "$again" | sed 's/^/        passed when run again: /'
  fi
  if ((told != skipped)); then
    echo "FAIL  $cell: $skipped tests skipped, $told of them said why (log: $log)"
    failed=1
  fi
done
exit "$failed"
