#!/usr/bin/env bash
# Builds the Debian packages from the sources of this checkout (the files git
# tracks, as they are in the working tree) with dpkg-buildpackage, in a
# scratch copy, and puts the .deb and .ddeb files into OUT:
#   tools/deb.sh OUT [dpkg-buildpackage arguments...]
# Needs the Build-Depends of debian/control (debhelper, cmake, ninja-build,
# and libgtest-dev and libgmock-dev unless DEB_BUILD_OPTIONS has nocheck).
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 OUT [dpkg-buildpackage arguments...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source_dir="$work/listaduplaenc"
mkdir -p "$source_dir"
(cd "$root" && git ls-files -z | xargs -0 tar -cf - --) | tar -xf - -C "$source_dir"
(cd "$source_dir" && dpkg-buildpackage -b -us -uc "$@") >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log"; exit 1; }
find "$work" -maxdepth 1 \( -name '*.deb' -o -name '*.ddeb' \) -exec mv -t "$out" {} +
ls "$out"
