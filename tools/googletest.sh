#!/usr/bin/env bash
# Builds GoogleTest from the sources Debian ships (/usr/src/googletest,
# package googletest) for one toolchain, and installs it into a prefix that
# the project's configure then finds through CMAKE_PREFIX_PATH:
#   tools/googletest.sh PREFIX [configure arguments...]
#   tools/googletest.sh build/gtest-mingw --toolchain cmake/toolchains/mingw-w64-x86_64.cmake
# The build is done once per prefix and set of arguments.
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 PREFIX [configure arguments...]" >&2; exit 2; }
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
source_dir="${GOOGLETEST_SOURCE_DIR:-/usr/src/googletest}"
[[ -f "$source_dir/CMakeLists.txt" ]] ||
  { echo "no GoogleTest sources in $source_dir (Debian package: googletest)" >&2; exit 1; }
stamp="$prefix/.built-with"
wanted="$(printf '%s\n' "$source_dir" "$@")"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
  exit 0
fi
# Relative paths among the arguments (a toolchain file) are the caller's.
args=()
for arg in "$@"; do
  [[ -e "$arg" ]] && arg="$(realpath "$arg")"
  args+=("$arg")
done
build="$prefix/.build"
rm -rf "$build"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -Dgtest_disable_pthreads=OFF \
  "${args[@]}" >"$prefix/build.log" 2>&1 || { cat "$prefix/build.log"; exit 1; }
cmake --build "$build" >>"$prefix/build.log" 2>&1 || { cat "$prefix/build.log"; exit 1; }
cmake --install "$build" >>"$prefix/build.log" 2>&1
rm -rf "$build"
printf '%s\n' "$wanted" >"$stamp"
echo "GoogleTest built into $prefix"
