#!/usr/bin/env bash
# Fails unless the version, the changelogs and the symbol version nodes tell
# one release, the version in CMakeLists.txt (MAJOR.MINOR.PATCH):
#   - debian/changelog's newest entry is VERSION-REVISION;
#   - CHANGELOG.md's newest release is "## VERSION (DATE)", with the date of
#     that debian/changelog entry (an "## Unreleased" section may stand above
#     it, for what comes after);
#   - list/listaduplaenc.map: LISTADUPLAENC_MAJOR.MINOR is the last released
#     node, its symbols named, and the last node, the only one with the
#     wildcard, is the open LISTADUPLAENC_MAJOR.(MINOR+1), each node
#     depending on the one before;
#   - debian/liblistaduplaenc1.symbols: every symbol of this release's ABI
#     baseline (abi/liblistaduplaenc-VERSION.abi) with the node it has there,
#     every other one in the open node; a symbol of node A.B dated A.B.0, one
#     of the open node dated VERSION;
#   - the release's headers (abi/include-VERSION/) and their old-binary output
#     are kept; the README, the LEIAME and MAINTAINERS.md name the shared
#     library file of this version.
# The version header, the .pc, the CMake package's version file, the manual
# pages and the shared library's file name all take CMakeLists.txt's version
# at configure time.
#   tools/version_check.sh [ROOT]   checks ROOT (by default this checkout)
#   tools/version_check.sh --self-test
#                                   plants, each in a copy of those files, a
#                                   debian/changelog at the version while
#                                   CMakeLists.txt is at the one before, a new
#                                   symbol in the last released node, a
#                                   CHANGELOG.md whose newest release is the one
#                                   before and a map whose release node still
#                                   has the wildcard; fails unless the check
#                                   passes on the copy as it is and fails on
#                                   each planted one, saying why
# Reads files only: no build (tools/abi.sh checks what the built library
# exports against the same nodes).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [[ "${1:-}" == --self-test ]]; then
  root="$(cd "$here/.." && pwd)"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  files=(CMakeLists.txt CHANGELOG.md README.md MAINTAINERS.md docs/LEIAME.md debian/changelog
    debian/liblistaduplaenc1.symbols list/listaduplaenc.map abi)
  version="$(sed -n 's/^  VERSION \([0-9]*\.[0-9]*\.[0-9]*\)$/\1/p' "$root/CMakeLists.txt")"
  IFS=. read -r major minor patch <<<"$version"
  ((minor > 0)) || { echo "the self-test plants the minor version before $version: none"; exit 1; }
  before="$major.$((minor - 1)).0"
  # planted NAME FILE SED-EXPRESSION EXPECTED: a copy with the change made to
  # FILE; the check must fail on it and say EXPECTED.
  planted() {
    local copy="$work/$1"
    mkdir -p "$copy"
    (cd "$root" && tar -cf - "${files[@]}") | tar -xf - -C "$copy"
    if [[ -n "$2" ]]; then
      cp "$copy/$2" "$copy/$2.orig"
      sed -i -z "$3" "$copy/$2"
      ! cmp -s "$copy/$2" "$copy/$2.orig" || { echo "the planted $1 did not apply"; exit 1; }
      rm "$copy/$2.orig"
    fi
    local status=0
    "$here/version_check.sh" "$copy" >"$copy.txt" 2>&1 || status=$?
    if [[ -z "$2" ]]; then
      [[ "$status" == 0 ]] || { cat "$copy.txt"; echo "the check fails on an unchanged copy"; exit 1; }
      return
    fi
    [[ "$status" != 0 ]] || { cat "$copy.txt"; echo "the check let $1 through"; exit 1; }
    grep -qF -- "$4" "$copy.txt" ||
      { cat "$copy.txt"; echo "on $1 the check does not say: $4"; exit 1; }
    echo "caught: $1"
    grep -F -- "$4" "$copy.txt" | head -n 1 | sed 's/^/  /'
  }
  planted unchanged "" "" ""
  planted "CMakeLists.txt at $before, debian/changelog at $version" CMakeLists.txt \
    "s/\n  VERSION $version\n/\n  VERSION $before\n/" \
    "debian/changelog is at $version-"
  released="LISTADUPLAENC_$major.$minor"
  planted "a new exported symbol in the released node $released" debian/liblistaduplaenc1.symbols \
    "s/\n \(_ZN\)/\n _ZN13listaduplaenc15plantedAdditionEv@$released $version\n \1/" \
    "_ZN13listaduplaenc15plantedAdditionEv is not in the baseline of $version: a new symbol belongs to the open node LISTADUPLAENC_$major.$((minor + 1))"
  planted "CHANGELOG.md's newest release at $before" CHANGELOG.md \
    "s/\n## $version ([0-9-]*)\n/\n## Unreleased\n/" \
    "CHANGELOG.md's newest release is $before, not $version"
  planted "the wildcard left in $released" list/listaduplaenc.map \
    "s/\(\n$released {\n  global:\n    extern \"C++\" {\n\)/\1      listaduplaenc::*;\n/" \
    "the wildcard is in $released"
  echo "the version check passes on this tree and catches each planted disagreement"
  exit 0
fi

root="$(cd "${1:-$here/..}" && pwd)"
problems=()
problem() { problems+=("$*"); }

version="$(sed -n 's/^  VERSION \([0-9]*\.[0-9]*\.[0-9]*\)$/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "CMakeLists.txt has no VERSION MAJOR.MINOR.PATCH"; exit 1; }
IFS=. read -r major minor _ <<<"$version"
release_node="LISTADUPLAENC_$major.$minor"
open_node="LISTADUPLAENC_$major.$((minor + 1))"

# -- debian/changelog ---------------------------------------------------------
debian_version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
[[ "${debian_version%-*}" == "$version" && "$debian_version" == *-* ]] ||
  problem "debian/changelog is at $debian_version, CMakeLists.txt at $version:" \
    "its newest entry must be $version-REVISION"
debian_date="$(date -u -d "@$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)" +%F)"

# -- CHANGELOG.md ---------------------------------------------------------------
mapfile -t headings < <(sed -n 's/^## //p' "$root/CHANGELOG.md")
newest=""
for heading in "${headings[@]}"; do
  [[ "$heading" == Unreleased ]] && continue
  newest="$heading"
  break
done
if [[ "$newest" =~ ^([0-9]+\.[0-9]+\.[0-9]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
  [[ "${BASH_REMATCH[1]}" == "$version" ]] ||
    problem "CHANGELOG.md's newest release is ${BASH_REMATCH[1]}, not $version"
  [[ "${BASH_REMATCH[2]}" == "$debian_date" ]] ||
    problem "CHANGELOG.md dates $version ${BASH_REMATCH[2]}, debian/changelog $debian_date"
else
  problem "CHANGELOG.md's newest release is ${newest:-(none)}, not $version:" \
    "its heading must be '## $version (YYYY-MM-DD)'"
fi
if [[ "${headings[0]:-}" != Unreleased ]] && printf '%s\n' "${headings[@]}" | grep -qx Unreleased; then
  problem "CHANGELOG.md has an Unreleased section below a release"
fi

# -- list/listaduplaenc.map -----------------------------------------------------
map="$root/list/listaduplaenc.map"
mapfile -t nodes < <(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' "$map")
mapfile -t wildcard < <(awk '/^LISTADUPLAENC_[0-9.]* \{$/ {node = $1}
  /^ *listaduplaenc::\*;/ {print node}' "$map")
count="${#nodes[@]}"
if ((count < 2)) || [[ "${nodes[-1]}" != "$open_node" || "${nodes[-2]}" != "$release_node" ]]; then
  problem "list/listaduplaenc.map's nodes are ${nodes[*]}: for $version the last must be the" \
    "open $open_node, after the released $release_node"
fi
[[ "${wildcard[*]}" == "$open_node" ]] ||
  problem "the wildcard is in ${wildcard[*]:-no node}, not only in the open node $open_node"
for ((i = 1; i < count; i++)); do
  awk -v node="${nodes[i]}" -v before="${nodes[i - 1]}" '
    $0 == node " {" {inside = 1}
    inside && /^}/ {found = ($0 == "} " before ";"); exit}
    END {exit !found}' "$map" ||
    problem "the node ${nodes[i]} does not depend on ${nodes[i - 1]}"
done

# -- debian/liblistaduplaenc1.symbols against the release's baseline ------------
baseline="$root/abi/liblistaduplaenc-$version.abi"
symbols="$root/debian/liblistaduplaenc1.symbols"
if [[ ! -e "$baseline" ]]; then
  problem "abi/liblistaduplaenc-$version.abi is missing: tools/release.sh writes it"
else
  mapfile -t wrong < <(awk -v open="$open_node" -v version="$version" -v nodes="${nodes[*]}" '
    FNR == NR { released[$1] = $2; next }
    /^ / {
      at = index($1, "@"); name = substr($1, 1, at - 1); node = substr($1, at + 1)
      if (name == node) next
      seen[name] = 1
      if (!(" " nodes " " ~ " " node " ")) { print name " is at " node ", which the map has not"; next }
      if (name in released) {
        if (node != released[name]) print name " is at " node ", released at " released[name]
      } else if (node != open) {
        print name " is not in the baseline of " version ": a new symbol belongs to the open node " \
          open " (@" open " " version "), not " node
      }
      since = node; sub(/^LISTADUPLAENC_/, "", since); since = since ".0"
      if (node == open) since = version
      if ($2 != since) print name "@" node " is dated " $2 ", not " since
    }
    END { for (name in released) if (!(name in seen)) print name " of the baseline is missing" }
  ' <(sed -n "s/.*<elf-symbol name='\([^']*\)'.* version='\([^']*\)'.*/\1 \2/p" "$baseline") \
    "$symbols")
  for line in "${wrong[@]}"; do problem "debian/liblistaduplaenc1.symbols: $line"; done
fi

# -- What the release keeps, and what the documents name --------------------------
[[ -e "$root/abi/include-$version/listaduplaenc.h" ]] ||
  problem "abi/include-$version/ is missing: tools/release.sh writes it"
[[ -e "$root/abi/old-binary-$version.expected" ]] ||
  problem "abi/old-binary-$version.expected is missing: tools/release.sh writes it"
for document in README.md docs/LEIAME.md MAINTAINERS.md; do
  named="$(grep -o 'liblistaduplaenc\.so\.[0-9]*\.[0-9]*\.[0-9]*' "$root/$document" | sort -u |
    grep -vx "liblistaduplaenc\.so\.$version" || true)"
  [[ -z "$named" ]] || problem "$document names $(echo $named), not liblistaduplaenc.so.$version"
done

if ((${#problems[@]})); then
  printf '%s\n' "${problems[@]}"
  echo "the version, the changelogs and the symbol nodes disagree (MAINTAINERS.md, \"How the next release is cut\")"
  exit 1
fi
echo "version $version: debian/changelog $debian_version, CHANGELOG.md $version ($debian_date)," \
  "released node $release_node, open node $open_node, symbols file and baseline agree"
