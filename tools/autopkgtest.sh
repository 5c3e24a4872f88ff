#!/usr/bin/env bash
# Runs the tests of debian/tests on the packages of a .changes file (the
# source package and the binary packages tools/deb.sh makes) with autopkgtest:
#   tools/autopkgtest.sh CHANGES
# The testbed is a throwaway chroot of this machine's Debian release, made by
# mmdebstrap from the package sources apt is configured with here (the files
# of /etc/apt), holding what the tests depend on besides the packages under
# test; nothing is installed on this machine itself. The chroot's tarball is
# kept in build/testbed for a day, so that a second run downloads nothing.
#
# Needs root (for chroot), autopkgtest and mmdebstrap (Debian packages of the
# same names); without them it says why and exits with status 77.
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 CHANGES" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
changes="$(realpath "$1")"
skip() { echo "autopkgtest not run: $*"; exit 77; }

[[ "$(id -u)" == 0 ]] || skip "the chroot testbed needs root"
for tool in autopkgtest mmdebstrap; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian package $tool)"
done
# shellcheck source=/dev/null
release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
[[ -n "$release" ]] || skip "/etc/os-release names no release"
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -s "$file" ]] && sources+=("$file")
done
((${#sources[@]})) || skip "apt has no package sources configured in /etc/apt"

# What the tests depend on, but the packages under test (those debian/control
# builds); dpkg-dev unpacks the source package in the testbed.
mapfile -t include < <(
  { sed -n 's/^Depends://p' "$root/debian/tests/control" | tr ',' '\n'; echo dpkg-dev; } |
    sed 's/^ *//; s/ *$//' | grep . | sort -u |
    grep -vxF -f <(sed -n 's/^Package: *//p' "$root/debian/control"))
testbed="$root/build/testbed"
tarball="$testbed/$release-$(printf '%s\n' "${include[@]}" | md5sum | cut -c1-12).tar"
mkdir -p "$testbed"
if [[ -z "$(find "$tarball" -mmin -1440 2>/dev/null)" ]]; then
  rm -f "$testbed"/*.tar
  mmdebstrap --variant=apt --skip=cleanup/apt/lists --include="$(IFS=,; echo "${include[*]}")" \
    "$release" "$tarball" "${sources[@]}" >"$testbed/mmdebstrap.log" 2>&1 ||
    { tail -n 30 "$testbed/mmdebstrap.log"; echo "mmdebstrap failed"; exit 1; }
fi

chroot_dir="$(mktemp -d "$testbed/root.XXXXXX")"
trap 'rm -rf --one-file-system "$chroot_dir"' EXIT
tar -xf "$tarball" -C "$chroot_dir"
status=0
# The chroot runner makes its folders inside the testbed under $TMPDIR, which
# names a folder of this machine: there it is the testbed's own /tmp. It
# mounts nothing: the testbed gets a /proc of its own (gdb reads a program's
# memory there), in a mount namespace that ends with the run.
in_testbed() {  # CHROOT CHANGES
  mount -t proc proc "$1/proc"
  TMPDIR=/tmp autopkgtest "$2" -- chroot "$1"
}
unshare --mount bash -c "$(declare -f in_testbed); in_testbed \"\$@\"" in_testbed \
  "$chroot_dir" "$changes" >"$testbed/autopkgtest.log" 2>&1 || status=$?
# The summary: one line a test, with its verdict.
sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,/^autopkgtest \[/p' "$testbed/autopkgtest.log" |
  sed '1d; $d'
if [[ "$status" != 0 ]]; then
  grep -v '^Get:' "$testbed/autopkgtest.log" | tail -n 60
  echo "autopkgtest failed (status $status); the whole log: $testbed/autopkgtest.log"
  exit 1
fi
