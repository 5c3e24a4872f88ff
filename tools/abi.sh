#!/usr/bin/env bash
# The shared library's binary interface:
#   1. GCC and Clang builds export the same symbols, every one of them in
#      namespace listaduplaenc (members, functions, the exceptions' typeinfo);
#   2. the GCC build's interface, read by libabigail's abidw from its debug
#      information, has no incompatible change from the baseline kept in
#      abi/liblistaduplaenc.so.1.abi (abidiff; added functions are allowed).
# Options:
#   --update     writes the baseline from the current sources (a new major
#                version, or a deliberate addition)
#   --self-test  plants an incompatible change (a member added to ListaEnc)
#                in a copy of the sources and fails unless abidiff catches it
# Debian package: abigail-tools.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
baseline="$root/abi/liblistaduplaenc.so.1.abi"
work="$root/build/abi"
mode="${1:-check}"

# build SOURCE COMPILER DIR: the shared library alone, with debug information.
build() {
  cmake -S "$1" -B "$3" -G Ninja -DCMAKE_CXX_COMPILER="$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_SHARED_LIBS=ON -DLISTADUPLAENC_BUILD_TESTS=OFF -DLISTADUPLAENC_BUILD_DEMO=OFF \
    -DLISTADUPLAENC_INSTALL=OFF >"$3.log" 2>&1 && cmake --build "$3" >>"$3.log" 2>&1 ||
    { cat "$3.log"; exit 1; }
}
exports() { nm -D --defined-only "$1" | awk '{print $3}' | sort; }
# describe SOURCE DIR OUT: the interface of the library built from SOURCE in
# DIR, as abidw reads it (the types of the public headers only).
describe() {
  abidw --no-corpus-path --no-show-locs --drop-private-types --headers-dir "$1/list" \
    --header-file "$2/include/listaduplaenc_version.h" --out-file "$3" "$2/list/liblistaduplaenc.so"
}
# compare SOURCE DIR: abidiff of the baseline against that library.
compare() {
  describe "$1" "$2" "$2.abi"
  abidiff --no-added-syms "$baseline" "$2.abi"
}

rm -rf "$work"
mkdir -p "$work"
case "$mode" in
  --update)
    build "$root" g++ "$work/gcc"
    mkdir -p "$(dirname "$baseline")"
    describe "$root" "$work/gcc" "$baseline"
    echo "baseline written: $baseline"
    ;;
  --self-test)
    mkdir -p "$work/planted"
    (cd "$root" && git ls-files -z list CMakeLists.txt cmake | xargs -0 tar -cf - --) |
      tar -xf - -C "$work/planted"
    sed -i 's/^    node\* head;$/    node* head;\n    int planted;/' "$work/planted/list/listaduplaenc.h"
    grep -q "int planted;" "$work/planted/list/listaduplaenc.h"
    build "$work/planted" g++ "$work/planted-gcc"
    if compare "$work/planted" "$work/planted-gcc" >"$work/planted.txt" 2>&1; then
      cat "$work/planted.txt"
      echo "abidiff let a member added to ListaEnc through"
      exit 1
    fi
    echo "abidiff catches a member added to ListaEnc:"
    grep -m 3 -E "size|changed" "$work/planted.txt" | sed 's/^/  /'
    ;;
  check)
    build "$root" g++ "$work/gcc"
    build "$root" clang++ "$work/clang"
    exports "$work/gcc/list/liblistaduplaenc.so" >"$work/gcc.exports"
    exports "$work/clang/list/liblistaduplaenc.so" >"$work/clang.exports"
    diff -u "$work/gcc.exports" "$work/clang.exports" ||
      { echo "GCC and Clang builds export different symbols"; exit 1; }
    outside="$(c++filt <"$work/gcc.exports" |
      grep -vE '^(listaduplaenc::|typeinfo (name )?for listaduplaenc::|LISTADUPLAENC_[0-9.]+$)' || true)"
    [[ -z "$outside" ]] || { echo "exported outside namespace listaduplaenc:"; echo "$outside"; exit 1; }
    echo "GCC and Clang export the same $(wc -l <"$work/gcc.exports") symbols, all in listaduplaenc::"
    compare "$root" "$work/gcc" || { echo "the interface changed incompatibly from $baseline"; exit 1; }
    echo "no incompatible change from the baseline"
    ;;
  *) echo "usage: $0 [--update | --self-test]" >&2; exit 2 ;;
esac
