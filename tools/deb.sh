#!/usr/bin/env bash
# Builds the Debian packages from the sources of this checkout (the files git
# tracks, as they are in the working tree) with dpkg-buildpackage, in a copy
# under build/deb (always the same folder, so that two builds of the same
# sources give the same bytes), and puts the .deb files into OUT:
#   tools/deb.sh OUT [dpkg-buildpackage arguments...]
# Needs the Build-Depends of debian/control (debhelper, cmake, ninja-build,
# and libgtest-dev and libgmock-dev unless DEB_BUILD_OPTIONS has nocheck).
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 OUT [dpkg-buildpackage arguments...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
work="$root/build/deb"
source_dir="$work/listaduplaenc"
rm -rf "$work"
mkdir -p "$source_dir"
(cd "$root" && git ls-files -z | xargs -0 tar -cf - --) | tar -xf - -C "$source_dir"
(cd "$source_dir" && dpkg-buildpackage -b -us -uc "$@") >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log"; exit 1; }
find "$work" -maxdepth 1 \( -name '*.deb' -o -name '*.ddeb' \) -exec mv -t "$out" {} +
rm -rf "$work"
ls "$out"
