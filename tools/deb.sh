#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from the files git
# tracks in this checkout (as they are in the working tree), and puts them,
# with the .changes, the .buildinfo and the build's log, into OUT:
#   tools/deb.sh OUT [dpkg-buildpackage arguments...]
# e.g. `tools/deb.sh OUT -S` makes the source package alone.
#
# The upstream tarball, listaduplaenc_VERSION.orig.tar.gz, holds the tracked
# files but debian/, under listaduplaenc-VERSION/, in name order, owned by
# root, with the modes git gives them (0644, or 0755 for a program) and the
# date of the newest debian/changelog entry: the same checkout gives the same
# bytes in any folder, under any umask. From a release tag the same tarball
# is `git archive`'s of that tag (see MAINTAINERS.md); there is no upstream
# site for debian/watch to follow.
#
# The build runs in build/deb of this checkout, from the tarball and
# debian/ unpacked there, as it would from the source package.
# Needs the Build-Depends of debian/control (debhelper, cmake, ninja-build,
# and libgtest-dev and libgmock-dev unless DEB_BUILD_OPTIONS has nocheck).
set -euo pipefail
# The folders the build unpacks get a release's modes, whatever the caller's
# umask: dpkg-source packs debian/ with them.
umask 022
[[ $# -ge 1 ]] || { echo "usage: $0 OUT [dpkg-buildpackage arguments...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
upstream="${version%-*}"
epoch="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)"
work="$root/build/deb"
source_dir="$work/listaduplaenc-$upstream"
rm -rf "$work"
mkdir -p "$source_dir"

# pack GREP-ARGUMENTS...: a tar of the tracked files whose paths grep keeps,
# normalised as above, under listaduplaenc-VERSION/.
pack() {
  (cd "$root" && git ls-files -z | grep -z "$@" |
    tar -cf - --null -T - --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
      --mode=a-w,u+w,a+rX --format=gnu --transform="s,^,listaduplaenc-$upstream/,")
}
pack -v '^debian/' |
  gzip -n -9 >"$work/listaduplaenc_$upstream.orig.tar.gz"
tar -xf "$work/listaduplaenc_$upstream.orig.tar.gz" -C "$work"
pack '^debian/' | tar -xf - -C "$work"

(cd "$source_dir" && dpkg-buildpackage -us -uc "$@") >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log"; exit 1; }
find "$work" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.dsc' \
  -o -name '*.tar.*' -o -name '*.changes' -o -name '*.buildinfo' \) -exec mv -t "$out" {} +
rm -rf "$work"
ls "$out"
