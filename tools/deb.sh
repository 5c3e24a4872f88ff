#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from the last
# commit of this checkout (git archive of HEAD), and puts them, with the
# .changes, the .buildinfo and the build's log, into OUT:
#   tools/deb.sh [--uncommitted] OUT [dpkg-buildpackage arguments...]
# e.g. `tools/deb.sh OUT -S` makes the source package alone. A checkout with
# uncommitted changes to tracked files is refused, naming them, since they
# would not be in the packages; --uncommitted builds the last commit all the
# same (the changes named as left out).
#
# The upstream tarball, listaduplaenc_VERSION.orig.tar.gz, holds the files of
# HEAD but debian/, under listaduplaenc-VERSION/, in name order, owned by
# root, with the modes git gives them (0644, or 0755 for a program) and the
# date of the newest debian/changelog entry: the same commit gives the same
# bytes in any folder, under any umask. From a release tag the same files
# are `git archive`'s of that tag (see MAINTAINERS.md); there is no upstream
# site for debian/watch to follow.
#
# The build runs in build/deb of this checkout, from the tarball and
# debian/ unpacked there, as it would from the source package.
# Needs the Build-Depends of debian/control (debhelper, cmake, ninja-build,
# and libgtest-dev and libgmock-dev unless DEB_BUILD_OPTIONS has nocheck),
# and for the page's package (a build of the architecture-independent
# packages, which the default build is) Build-Depends-Indep's emscripten.
set -euo pipefail
# The folders the build unpacks get a release's modes, whatever the caller's
# umask: dpkg-source packs debian/ with them.
umask 022
uncommitted=refuse
if [[ "${1:-}" == --uncommitted ]]; then
  uncommitted=leave-out
  shift
fi
[[ $# -ge 1 ]] || { echo "usage: $0 [--uncommitted] OUT [dpkg-buildpackage arguments...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
changed="$(git -C "$root" status --porcelain --untracked-files=no)"
if [[ -n "$changed" ]]; then
  if [[ "$uncommitted" == refuse ]]; then
    echo "tools/deb.sh: uncommitted changes, which the packages of the last commit would not hold:" >&2
    echo "$changed" >&2
    echo "commit them, or build the last commit without them: tools/deb.sh --uncommitted OUT" >&2
    exit 1
  fi
  echo "tools/deb.sh: building $(git -C "$root" rev-parse --short HEAD) without these uncommitted changes:" >&2
  echo "$changed" >&2
fi
work="$root/build/deb"
committed="$work/committed"
rm -rf "$work"
mkdir -p "$committed"
git -C "$root" archive --format=tar HEAD | tar -xf - -C "$committed"
version="$(dpkg-parsechangelog -l "$committed/debian/changelog" -S Version)"
upstream="${version%-*}"
epoch="$(dpkg-parsechangelog -l "$committed/debian/changelog" -S Timestamp)"
source_dir="$work/listaduplaenc-$upstream"
mkdir -p "$source_dir"

# pack GREP-ARGUMENTS...: a tar of the committed files whose paths grep
# keeps, in name order, normalised as above, under listaduplaenc-VERSION/.
pack() {
  (cd "$committed" && find . \( -type f -o -type l \) -printf '%P\0' | LC_ALL=C sort -z | grep -z "$@" |
    tar -cf - --null -T - --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
      --mode=a-w,u+w,a+rX --format=gnu --transform="s,^,listaduplaenc-$upstream/,")
}
pack -v '^debian/' |
  gzip -n -9 >"$work/listaduplaenc_$upstream.orig.tar.gz"
tar -xf "$work/listaduplaenc_$upstream.orig.tar.gz" -C "$work"
pack '^debian/' | tar -xf - -C "$work"

# What a failed build prints ends with the output of each test that failed
# (ctest's own log of the run), so that the last lines say why.
failed_tests() {
  local temporary="$source_dir/obj-shared/Testing/Temporary" name
  [[ -f "$temporary/LastTestsFailed.log" ]] || return 0
  while IFS=: read -r _ name; do
    echo "---- the output of $name"
    awk -v name="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " && $3 == name { on = 1; next }
      on && /^<end of output>$/ { exit } on' "$temporary/LastTest.log" | tail -n 100
  done <"$temporary/LastTestsFailed.log"
}
(cd "$source_dir" && dpkg-buildpackage -us -uc "$@") >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log" >&2; failed_tests >&2; exit 1; }
find "$work" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.dsc' \
  -o -name '*.tar.*' -o -name '*.changes' -o -name '*.buildinfo' \) -exec mv -t "$out" {} +
rm -rf "$work"
ls "$out"
