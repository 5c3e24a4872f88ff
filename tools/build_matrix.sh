#!/usr/bin/env bash
# Configures, builds and tests the project the way users and packagers do: a
# plain `cmake -S . -B <dir>` with no preset, in every cell of
#   compiler (g++, clang++) x build type (Debug, Release, RelWithDebInfo,
#   MinSizeRel) x standard (17, 20, 23) x library (static, shared).
# Arguments narrow the cells: each one is a glob that the whole cell name
# ("g++-Release-20-shared") must match, e.g. `tools/build_matrix.sh '*Release*'`
# or a cell's own name.
# Prints one line per cell and fails if any cell fails; a failed cell's log
# stays in build/matrix/<cell>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=build/matrix
mkdir -p "$root"
jobs="${MATRIX_JOBS:-3}"

cells=()
for compiler in g++ clang++; do
  for type in Debug Release RelWithDebInfo MinSizeRel; do
    for standard in 17 20 23; do
      for library in static shared; do
        cell="$compiler-$type-$standard-$library"
        if (($# == 0)); then
          cells+=("$cell")
        else
          for pattern in "$@"; do
            # shellcheck disable=SC2053 # the pattern is meant as a glob
            if [[ "$cell" == $pattern ]]; then
              cells+=("$cell")
              break
            fi
          done
        fi
      done
    done
  done
done

run_cell() {
  local cell="$1" compiler type standard library shared dir log
  IFS=- read -r compiler type standard library <<<"$cell"
  shared=OFF
  [[ "$library" == shared ]] && shared=ON
  dir="$root/$cell"
  log="$root/$cell.log"
  rm -rf "$dir"
  if cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_CXX_STANDARD="$standard" -DBUILD_SHARED_LIBS="$shared" >"$log" 2>&1 &&
    cmake --build "$dir" >>"$log" 2>&1 &&
    (cd "$dir" && ctest --output-on-failure --no-tests=error) >>"$log" 2>&1; then
    echo "pass  $cell"
    rm -rf "$dir" "$log"
  else
    echo "FAIL  $cell (log: $log)"
    return 1
  fi
}
export -f run_cell
export root

printf '%s\n' "${cells[@]}" | xargs -P "$jobs" -I{} bash -c 'run_cell "$@"' _ {}
