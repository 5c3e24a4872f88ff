#!/usr/bin/env bash
# Installs the project and uses it the ways a user or a packager does:
#   1. a static install into a prefix: find_package, pkg-config and the
#      installed demonstration;
#   2. a shared install: the library's SONAME and links, and consumers by
#      find_package and pkg-config that run against the shared library;
#   3. add_subdirectory into a project with -Werror of its own: only the
#      library is built, and nothing of ours is installed;
#   4. the Debian packages of a Release build for /usr, static and shared:
#      their contents, lintian, and a find_package consumer built against
#      them unpacked into a scratch root.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
consumer="$root/tests/consumer"

# install NAME ARGS...: configures, builds and installs the project into
# $work/NAME-prefix.
install_into() {
  local name="$1"
  shift
  cmake -S "$root" -B "$work/$name-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLISTADUPLAENC_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$work/$name-prefix" "$@" >/dev/null
  cmake --build "$work/$name-build" >/dev/null
  cmake --install "$work/$name-build" >/dev/null
}

# consume NAME PREFIX: builds and runs the consumer by find_package and by
# pkg-config against an installed PREFIX.
consume() {
  local name="$1" prefix="$2" pc_dir flags libdir
  echo "-- $name: find_package"
  cmake -S "$consumer" -B "$work/$name-by-package" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/$name-by-package" >/dev/null
  "$work/$name-by-package/consumer"
  echo "-- $name: pkg-config"
  pc_dir="$(dirname "$(find "$prefix" -name listaduplaenc.pc)")"
  flags="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs listaduplaenc)"
  libdir="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=libdir listaduplaenc)"
  echo "pkg-config --cflags --libs listaduplaenc: $flags"
  # shellcheck disable=SC2086 # the flags are meant to split into words
  c++ -std=c++17 "$consumer/main.cpp" $flags -Wl,-rpath,"$libdir" -o "$work/$name-by-pkg-config"
  "$work/$name-by-pkg-config"
}

echo "== 1. static install"
install_into static
(cd "$work/static-prefix" && find . -type f | sort)
consume static "$work/static-prefix"
echo "-- the installed demonstration and explorer"
"$work/static-prefix/bin/testaduplaenc" | cmp - "$root/tests/golden/transcript.txt"
session="$root/tests/golden/explorer/sessao"
{ "$work/static-prefix/bin/exploraduplaenc" --sem-desenho "$session.txt" 2>/dev/null || true; } |
  cmp - "$session.sem-desenho.txt"

echo "== 2. shared install"
install_into shared -DBUILD_SHARED_LIBS=ON
libdir="$(dirname "$(find "$work/shared-prefix" -name 'liblistaduplaenc.so.1.0.0')")"
soname="$(objdump -p "$libdir/liblistaduplaenc.so.1.0.0" | awk '$1 == "SONAME" {print $2}')"
[[ "$soname" == liblistaduplaenc.so.1 ]] || { echo "SONAME is '$soname'"; exit 1; }
[[ "$(readlink "$libdir/liblistaduplaenc.so.1")" == liblistaduplaenc.so.1.0.0 ]]
[[ "$(readlink "$libdir/liblistaduplaenc.so")" == liblistaduplaenc.so.1 ]]
if [[ -n "$(find "$work/shared-prefix" -name '*.a')" ]]; then
  echo "a shared install holds a static archive"
  exit 1
fi
echo "SONAME $soname, links liblistaduplaenc.so -> .so.1 -> .so.1.0.0"
consume shared "$work/shared-prefix"
for program in "$work/shared-by-package/consumer" "$work/shared-by-pkg-config"; do
  loaded="$(ldd "$program" | awk '$1 == "liblistaduplaenc.so.1" {print $3}')"
  [[ -n "$loaded" && "$(realpath "$loaded")" == "$(realpath "$libdir/liblistaduplaenc.so.1")" ]] ||
    { echo "$program does not run against the installed shared library"; ldd "$program"; exit 1; }
done
echo "both consumers run against $libdir/liblistaduplaenc.so.1"

echo "== 3. add_subdirectory, in a project that builds with -Werror"
cmake -S "$consumer" -B "$work/by-subdirectory" -G Ninja -DLISTADUPLAENC_SOURCE_DIR="$root" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" -DCMAKE_INSTALL_PREFIX="$work/subdirectory-prefix" \
  >/dev/null
cmake --build "$work/by-subdirectory" >/dev/null
"$work/by-subdirectory/consumer"
if [[ -n "$(find "$work/by-subdirectory" -name testaduplaenc -type f)" ]]; then
  echo "the demonstration was built inside the consuming project"
  exit 1
fi
cmake --install "$work/by-subdirectory" >/dev/null
if [[ -d "$work/subdirectory-prefix" && -n "$(find "$work/subdirectory-prefix" -type f)" ]]; then
  echo "the consuming project's install holds files of ours:"
  find "$work/subdirectory-prefix" -type f
  exit 1
fi
echo "only the library was built, and nothing of ours installed"

# The files each package must hold, multiarch library directory included.
multiarch="$(gcc -print-multiarch)"
dev_files=(usr/include/listaduplaenc.h usr/include/listaduplaenc_inspect.h
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaencConfig.cmake"
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaencConfigVersion.cmake"
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaencTargets.cmake"
  "usr/lib/$multiarch/pkgconfig/listaduplaenc.pc"
  usr/share/doc/liblistaduplaenc-dev/copyright
  usr/share/doc/liblistaduplaenc-dev/changelog.Debian.gz)
demo_files=(usr/bin/testaduplaenc usr/share/man/man1/testaduplaenc.1.gz
  usr/bin/exploraduplaenc usr/share/man/man1/exploraduplaenc.1.gz
  usr/share/doc/testaduplaenc/copyright usr/share/doc/testaduplaenc/changelog.Debian.gz)

for kind in static shared; do
  echo "== 4. Debian packages, $kind library"
  build="$work/deb-$kind"
  shared=OFF
  [[ "$kind" == shared ]] && shared=ON
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLISTADUPLAENC_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS="$shared" >/dev/null
  cmake --build "$build" >/dev/null
  (cd "$build" && cpack -G DEB >/dev/null)
  scratch="$work/scratch-$kind"
  mkdir -p "$scratch"
  for deb in "$build"/packages/*.deb; do
    dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/  /'
    dpkg-deb -x "$deb" "$scratch"
  done
  expected=("${dev_files[@]}" "${demo_files[@]}")
  if [[ "$kind" == static ]]; then
    expected+=("usr/lib/$multiarch/liblistaduplaenc.a")
  else
    expected+=("usr/lib/$multiarch/liblistaduplaenc.so" "usr/lib/$multiarch/liblistaduplaenc.so.1"
      "usr/lib/$multiarch/liblistaduplaenc.so.1.0.0"
      usr/share/doc/liblistaduplaenc1/copyright)
  fi
  for path in "${expected[@]}"; do
    [[ -e "$scratch/$path" || -L "$scratch/$path" ]] || { echo "the packages lack /$path"; exit 1; }
  done
  echo "every file in place"
  if ! lintian --fail-on error,warning "$build"/packages/*.deb >"$work/lintian-$kind.txt" 2>&1; then
    grep -v "running with root" "$work/lintian-$kind.txt"
    echo "lintian finds errors or warnings"
    exit 1
  fi
  echo "lintian: no error, no warning"
  cmake -S "$consumer" -B "$work/deb-$kind-consumer" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/usr" \
    >/dev/null
  cmake --build "$work/deb-$kind-consumer" >/dev/null
  LD_LIBRARY_PATH="$scratch/usr/lib/$multiarch" "$work/deb-$kind-consumer/consumer"
done
echo "consumer: every way works"
