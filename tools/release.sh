#!/usr/bin/env bash
# Writes what a release of the version in CMakeLists.txt fixes, from the
# sources as they are (MAINTAINERS.md, "How the next release is cut"):
#   tools/release.sh
# For version MAJOR.MINOR.PATCH it
#   1. names, in list/listaduplaenc.map, every exported symbol that no
#      earlier node names in the node LISTADUPLAENC_MAJOR.MINOR (by its
#      demangled name, as `c++filt -i` writes it), and gives the wildcard to
#      a new open node, LISTADUPLAENC_MAJOR.(MINOR+1), for what comes after;
#   2. builds the shared library again with that map and writes
#      debian/liblistaduplaenc1.symbols from what it exports: a symbol of
#      node A.B dated A.B.0, one of the open node dated with this version;
#   3. writes this release's ABI baseline, abi/liblistaduplaenc-VERSION.abi
#      (tools/abi.sh --update), beside the earlier releases' baselines;
#   4. copies the installed headers into abi/include-MAJOR.MINOR.PATCH/ and
#      writes what abi/old-binary.cpp built against them prints, run against
#      this library, as abi/old-binary-MAJOR.MINOR.PATCH.expected (and as
#      abi/old-binary-current.expected: the current headers are those).
# Run it again after merging more work into the release, until the release
# is tagged; a released node, its headers and its expected output never
# change after that. It changes nothing else: the version itself,
# CHANGELOG.md and debian/changelog are written by hand, and
# tools/version_check.sh says whether they agree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
map="$root/list/listaduplaenc.map"
symbols="$root/debian/liblistaduplaenc1.symbols"
work="$root/build/release"

version="$(sed -n 's/^  VERSION \([0-9]*\.[0-9]*\.[0-9]*\)$/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "no VERSION MAJOR.MINOR.PATCH in CMakeLists.txt" >&2; exit 1; }
IFS=. read -r major minor _ <<<"$version"
node="LISTADUPLAENC_$major.$minor"
open="LISTADUPLAENC_$major.$((minor + 1))"
grep -q "^$node {\$" "$map" || { echo "list/listaduplaenc.map has no node $node" >&2; exit 1; }

# build DIR: the shared library with its headers installed into DIR/prefix.
build() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
    -DLISTADUPLAENC_BUILD_TESTS=OFF -DLISTADUPLAENC_BUILD_DEMO=OFF -DLISTADUPLAENC_INSTALL=ON \
    -DCMAKE_INSTALL_PREFIX="$1/prefix" >"$1.log" 2>&1 &&
    cmake --build "$1" >>"$1.log" 2>&1 && cmake --install "$1" >>"$1.log" 2>&1 ||
    { cat "$1.log"; exit 1; }
}
# exported DIR: the library's defined dynamic symbols, as NAME@@VERSION.
exported() { nm -D --defined-only "$1/list/liblistaduplaenc.so" | awk '{print $3}' | LC_ALL=C sort; }

rm -rf "$work"
mkdir -p "$work"
build "$work/before"

# -- 1. The map: the earlier nodes as they are, this release's by name -------
earlier="$(sed "/^$node {\$/,\$d" "$map")"
named="$(sed -n 's/^ *"\(.*\)";$/\1/p' <<<"$earlier" | LC_ALL=C sort -u)"
mapfile -t added < <(exported "$work/before" | sed 's/@@.*//' | grep -v '^LISTADUPLAENC_' | c++filt -i |
    LC_ALL=C sort -u | LC_ALL=C comm -23 - <(printf '%s\n' "$named"))
{
  printf '%s\n\n' "$earlier"
  printf '%s {\n  global:\n    extern "C++" {\n' "$node"
  printf '      "%s";\n' "${added[@]}"
  printf '    };\n} %s;\n\n' "$(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' <<<"$earlier" | tail -n 1)"
  printf '%s {\n  global:\n    extern "C++" {\n      listaduplaenc::*;\n' "$open"
  printf '      /* A new exception type'"'"'s "typeinfo for" and "typeinfo name for"\n'
  printf '         lines, by name. */\n'
  printf '    };\n} %s;\n' "$node"
} >"$work/listaduplaenc.map"
mv "$work/listaduplaenc.map" "$map"
echo "list/listaduplaenc.map: ${#added[@]} symbols named in $node, the wildcard in $open"

# -- 2. The symbols file, from the library built with that map ----------------
build "$work/after"
if exported "$work/after" | grep -v "^LISTADUPLAENC_" | grep "@@$open\$"; then
  echo "the symbols above are in no node by name: the map does not match their names" >&2
  exit 1
fi
{
  sed -n '1,/^\* /p' "$symbols"
  exported "$work/after" | awk -v open="$open" -v version="$version" '{
      at = index($0, "@@")
      name = at ? substr($0, 1, at - 1) : $0
      node = at ? substr($0, at + 2) : $0
      since = version
      if (node != open) { since = node; sub(/^LISTADUPLAENC_/, "", since); since = since ".0" }
      print " " name "@" node " " since
    }'
} >"$work/symbols"
mv "$work/symbols" "$symbols"
echo "debian/liblistaduplaenc1.symbols: $(grep -c '^ ' "$symbols") symbols and version nodes"

# -- 3. The baseline ----------------------------------------------------------
"$root/tools/abi.sh" --update

# -- 4. The headers as released, and what a program built against them prints -
headers="$root/abi/include-$version"
rm -rf "$headers"
mkdir -p "$headers"
cp "$work/after/prefix/include/"*.h "$headers/"
cat >"$headers/README.md" <<EOF
# The public headers of listaduplaenc $version

The headers $version installs, as its build wrote them (\`listaduplaenc_version.h\`
included). \`tools/abi.sh\` builds \`abi/old-binary.cpp\` against them, as a program
built for $version was, and runs it against the library of the current sources.
They never change once $version is released.
EOF
g++ -std=c++17 -O2 -I "$headers" "$root/abi/old-binary.cpp" -L "$work/after/list" -llistaduplaenc \
  -Wl,-rpath,"$work/after/list" -o "$work/old-binary"
"$work/old-binary" >"$root/abi/old-binary-$version.expected"
cp "$root/abi/old-binary-$version.expected" "$root/abi/old-binary-current.expected"
echo "abi/include-$version/ and abi/old-binary-$version.expected written"
(cd "$root" && git status --short -- list/listaduplaenc.map debian/liblistaduplaenc1.symbols abi)
