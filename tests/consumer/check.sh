#!/usr/bin/env bash
# Installs the project into a temporary prefix and builds and runs the
# consumer three ways: find_package, add_subdirectory and pkg-config.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLISTADUPLAENC_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" >/dev/null
echo "installed:"
(cd "$work/prefix" && find . -type f | sort)

echo "-- find_package"
cmake -S "$root/tests/consumer" -B "$work/by-package" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/by-package" >/dev/null
"$work/by-package/consumer"

echo "-- add_subdirectory"
cmake -S "$root/tests/consumer" -B "$work/by-subdirectory" -G Ninja \
  -DLISTADUPLAENC_SOURCE_DIR="$root" >/dev/null
cmake --build "$work/by-subdirectory" >/dev/null
"$work/by-subdirectory/consumer"

echo "-- pkg-config"
pc_dir="$(dirname "$(find "$work/prefix" -name listaduplaenc.pc)")"
flags="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs listaduplaenc)"
echo "pkg-config --cflags --libs listaduplaenc: $flags"
# shellcheck disable=SC2086 # the flags are meant to split into words
c++ -std=c++17 "$root/tests/consumer/main.cpp" $flags -o "$work/by-pkg-config"
"$work/by-pkg-config"

echo "-- the installed demonstration"
"$work/prefix/bin/testaduplaenc" | cmp - "$root/tests/golden/transcript.txt"
echo "consumer: all three ways work"

echo "-- the Debian package"
(cd "$work/build" && cpack -G DEB >/dev/null)
deb="$(find "$work/build/packages" -maxdepth 1 -name '*.deb')"
dpkg-deb --info "$deb" | grep -E "Package|Version|Architecture"
dpkg-deb -c "$deb" | tee "$work/contents.txt"
for path in ./usr/include/listaduplaenc.h ./usr/lib/liblistaduplaenc.a ./usr/bin/testaduplaenc \
  ./usr/lib/cmake/listaduplaenc/listaduplaencConfig.cmake \
  ./usr/lib/cmake/listaduplaenc/listaduplaencConfigVersion.cmake \
  ./usr/lib/cmake/listaduplaenc/listaduplaencTargets.cmake ./usr/lib/pkgconfig/listaduplaenc.pc; do
  grep -qF " $path" "$work/contents.txt" || { echo "the package lacks $path"; exit 1; }
done
echo "package: every file in place"
