#!/usr/bin/env bash
# Installs the project and uses it the ways a user or a packager does:
#   1. a static install into a prefix: find_package, pkg-config, a shared
#      library linking the archive that exports none of it, and the
#      installed demonstration;
#   2. a shared install: the library's SONAME and links, and consumers by
#      find_package and pkg-config that run against the shared library; with
#      both installed, a subdirectory that asks for the static library after
#      its parent found the shared one is told so;
#   3. add_subdirectory into a project with -Werror of its own: only the
#      library is built, and nothing of ours is installed; built shared, the
#      library is installed with the parent's program, which runs; an
#      absolute CMAKE_INSTALL_LIBDIR gives the .pc that folder;
#   4. the Debian source and binary packages (tools/deb.sh): the source
#      package made again from another folder under another umask gives the
#      same bytes; the binary packages built again from it, unpacked in
#      another folder, under another umask, time zone and job count, give the
#      same bytes; debian/rules clean then leaves that tree as it was; the
#      packages' contents; lintian --pedantic on the source and the binaries;
#      the dependency dpkg-shlibdeps gives a program by what it calls;
#   5. the autopkgtests of debian/tests: the consumer's against the packages
#      unpacked into a scratch root, and all of them with autopkgtest in a
#      chroot testbed (tools/autopkgtest.sh) where this runs as root;
#   6. the other autopkgtests (the installed programs, the page, a plain gdb
#      loading the printers) with the unpacked packages laid over /usr.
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
echo "-- a shared library that links the static archive exports none of it"
archive="$(find "$work/static-prefix" -name liblistaduplaenc.a)"
c++ -std=c++17 -shared -fPIC "$consumer/main.cpp" -I "$work/static-prefix/include" "$archive" \
  -o "$work/libuser.so"
reexported="$(nm -D --defined-only "$work/libuser.so" | c++filt | grep -c 'listaduplaenc::' || true)"
[[ "$reexported" == 0 ]] || { echo "it exports $reexported symbols of listaduplaenc::"; exit 1; }
echo "none exported"
echo "-- the installed demonstration and explorer"
"$work/static-prefix/bin/testaduplaenc" | cmp - "$root/tests/golden/transcript.txt"
session="$root/tests/golden/explorer/sessao"
{ "$work/static-prefix/bin/exploraduplaenc" --sem-desenho "$session.txt" 2>/dev/null || true; } |
  cmp - "$session.sem-desenho.txt"

echo "== 2. shared install"
# The project's version, MAJOR.MINOR.PATCH: the shared library's file name.
project_version="$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' "$root/CMakeLists.txt" | head -n 1)"
install_into shared -DBUILD_SHARED_LIBS=ON
libdir="$(dirname "$(find "$work/shared-prefix" -name "liblistaduplaenc.so.$project_version")")"
soname="$(objdump -p "$libdir/liblistaduplaenc.so.$project_version" | awk '$1 == "SONAME" {print $2}')"
[[ "$soname" == liblistaduplaenc.so.1 ]] || { echo "SONAME is '$soname'"; exit 1; }
[[ "$(readlink "$libdir/liblistaduplaenc.so.1")" == "liblistaduplaenc.so.$project_version" ]]
[[ "$(readlink "$libdir/liblistaduplaenc.so")" == liblistaduplaenc.so.1 ]]
if [[ -n "$(find "$work/shared-prefix" -name '*.a')" ]]; then
  echo "a shared install holds a static archive"
  exit 1
fi
echo "SONAME $soname, links liblistaduplaenc.so -> .so.1 -> .so.$project_version"
consume shared "$work/shared-prefix"
for program in "$work/shared-by-package/consumer" "$work/shared-by-pkg-config"; do
  loaded="$(ldd "$program" | awk '$1 == "liblistaduplaenc.so.1" {print $3}')"
  [[ -n "$loaded" && "$(realpath "$loaded")" == "$(realpath "$libdir/liblistaduplaenc.so.1")" ]] ||
    { echo "$program does not run against the installed shared library"; ldd "$program"; exit 1; }
done
echo "both consumers run against $libdir/liblistaduplaenc.so.1"

echo "-- a subdirectory asking for the static library after the top level found the shared one"
installed="$work/both-prefix"
cmake --install "$work/static-build" --prefix "$installed" >/dev/null
cmake --install "$work/shared-build" --prefix "$installed" >/dev/null
cmake -S "$consumer/mixed" -B "$work/mixed" -DCMAKE_PREFIX_PATH="$installed" >"$work/mixed.log" 2>&1 ||
  { cat "$work/mixed.log"; exit 1; }
for said in "top level: SHARED_LIBRARY" "BUILD_SHARED_LIBS=OFF below: SHARED_LIBRARY" \
  "BUILD_SHARED_LIBS=OFF asks for the static listaduplaenc, but the shared one is already" \
  "LISTADUPLAENC_SHARED_LIBS=OFF below: found 0"; do
  tr -s ' \n' ' ' <"$work/mixed.log" | grep -qF "$said" ||
    { cat "$work/mixed.log"; echo "the configure does not say: $said"; exit 1; }
done
echo "it warns on BUILD_SHARED_LIBS, and LISTADUPLAENC_SHARED_LIBS finds nothing"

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
installed="$(cd "$work/subdirectory-prefix" && find . -type f -o -type l | sort)"
[[ "$installed" == "./bin/consumer" ]] ||
  { echo "the consuming project's install holds files of ours:"; echo "$installed"; exit 1; }
echo "only the library was built, and only the parent's program installed"

echo "== 3b. add_subdirectory with BUILD_SHARED_LIBS: the parent's installed program runs"
cmake -S "$consumer" -B "$work/by-subdirectory-shared" -G Ninja -DLISTADUPLAENC_SOURCE_DIR="$root" \
  -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$work/subdirectory-shared-prefix" >/dev/null
cmake --build "$work/by-subdirectory-shared" >/dev/null
cmake --install "$work/by-subdirectory-shared" >/dev/null
(cd "$work/subdirectory-shared-prefix" && find . -type f -o -type l | sort)
"$work/subdirectory-shared-prefix/bin/consumer"
if [[ -n "$(find "$work/subdirectory-shared-prefix" -name '*.h' -o -name '*.cmake')" ]]; then
  echo "a subproject installed its development files"
  exit 1
fi

echo "== 3c. an absolute CMAKE_INSTALL_LIBDIR, as some distributions pass it"
cmake -S "$root" -B "$work/absolute-libdir" -G Ninja -DLISTADUPLAENC_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/opt/x -DCMAKE_INSTALL_LIBDIR=/opt/x/lib64 >/dev/null
cmake --build "$work/absolute-libdir" --target listaduplaenc >/dev/null
DESTDIR="$work/absolute-libdir-stage" cmake --install "$work/absolute-libdir" \
  --component listaduplaenc_development >/dev/null
pc="$work/absolute-libdir-stage/opt/x/lib64/pkgconfig/listaduplaenc.pc"
grep -qx "libdir=/opt/x/lib64" "$pc" || { cat "$pc"; echo "libdir is wrong"; exit 1; }
echo "libdir=/opt/x/lib64"

echo "== 4. the Debian source and binary packages (tools/deb.sh)"
# The packages' version is the project's, with the Debian revision after it.
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
[[ "${version%-*}" == "$project_version" ]] ||
  { echo "debian/changelog is at $version, the project at $project_version"; exit 1; }
echo "debian/changelog: $version, the project's $project_version"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
jobs="$(nproc)"
"$root/tools/deb.sh" "$work/debs" >/dev/null
changes="$work/debs/listaduplaenc_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
dsc="$work/debs/listaduplaenc_$version.dsc"
for deb in "$work"/debs/*.deb; do
  dpkg-deb --field "$deb" Package Version Architecture Multi-Arch Depends | sed 's/^/  /'
done

echo "-- the source package, made again from a checkout in another folder, under umask 077"
# A checkout made under umask 077 has no group or other permissions; the
# tarballs must not carry that, nor the folder, nor the time zone. It holds
# the last commit, as tools/deb.sh packs it.
checkout="$work/another/checkout"
mkdir -p "$checkout"
git -C "$root" archive HEAD | tar -xf - -C "$checkout"
chmod -R go-rwx "$checkout"
(cd "$checkout" && git init -q && git add -A &&
  git -c user.name=check -c user.email=check@example.invalid commit -qm checkout)
(umask 077 && cd "$checkout" && TZ=Pacific/Kiritimati tools/deb.sh "$work/source-again" -S) \
  >/dev/null
for file in "$dsc" "$work"/debs/*.orig.tar.* "$work"/debs/*.debian.tar.*; do
  cmp "$file" "$work/source-again/$(basename "$file")" ||
    { echo "$(basename "$file") differs when made from another folder"; exit 1; }
done
echo "the same .dsc, upstream tarball and debian tarball"

echo "-- the binary packages, built again from the source package unpacked elsewhere"
# Another folder, another umask, time zone and job count: the same bytes.
elsewhere="$work/somewhere/else/entirely"
mkdir -p "$elsewhere"
dpkg-source -x "$dsc" "$elsewhere/listaduplaenc" >/dev/null 2>&1
chmod -R go-rwx "$elsewhere/listaduplaenc"
(cd "$elsewhere/listaduplaenc" && git init -q && git add -A &&
  git -c user.name=check -c user.email=check@example.invalid commit -qm unpacked)
(umask 077 && cd "$elsewhere/listaduplaenc" &&
  TZ=America/Sao_Paulo DEB_BUILD_OPTIONS="parallel=$((jobs + 1))" dpkg-buildpackage -b -us -uc) \
  >"$work/build-elsewhere.log" 2>&1 || { tail -n 60 "$work/build-elsewhere.log"; exit 1; }
for deb in "$work"/debs/*.deb; do
  cmp "$deb" "$elsewhere/$(basename "$deb")" ||
    { echo "$(basename "$deb") differs when built elsewhere"; exit 1; }
done
echo "byte-identical packages from $work/debs and from $elsewhere"
echo "-- debian/rules clean leaves the tree as the source package has it"
(cd "$elsewhere/listaduplaenc" && debian/rules clean) >/dev/null 2>&1
left="$(cd "$elsewhere/listaduplaenc" && git status --ignored --porcelain)"
[[ -z "$left" ]] || { echo "debian/rules clean leaves:"; echo "$left"; exit 1; }
echo "nothing left"

echo "-- contents and lintian"
scratch="$work/scratch"
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$scratch"
done
expected=(usr/include/listaduplaenc.h usr/include/listaduplaenc_inspect.h
  usr/include/listaduplaenc_version.h
  "usr/lib/$multiarch/liblistaduplaenc.a" "usr/lib/$multiarch/liblistaduplaenc.so"
  "usr/lib/$multiarch/liblistaduplaenc.so.1" "usr/lib/$multiarch/liblistaduplaenc.so.$project_version"
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaencConfig.cmake"
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaenc-shared-targets.cmake"
  "usr/lib/$multiarch/cmake/listaduplaenc/listaduplaenc-static-targets.cmake"
  "usr/lib/$multiarch/pkgconfig/listaduplaenc.pc"
  usr/bin/testaduplaenc usr/bin/exploraduplaenc
  usr/share/man/man1/testaduplaenc.1.gz usr/share/man/man1/exploraduplaenc.1.gz
  usr/bin/corrigeduplaenc usr/share/man/man1/corrigeduplaenc.1.gz
  usr/share/doc/liblistaduplaenc1/copyright
  "usr/share/gdb/auto-load/usr/lib/$multiarch/liblistaduplaenc.so.$project_version-gdb.py"
  usr/share/listaduplaenc/listaduplaenc_debug.py usr/share/listaduplaenc/listaduplaenc.natvis
  usr/share/listaduplaenc/explorador.html usr/share/doc/listaduplaenc-explorador/explorador.html)
for path in "${expected[@]}"; do
  [[ -e "$scratch/$path" || -L "$scratch/$path" ]] || { echo "the packages lack /$path"; exit 1; }
done
echo "every file in place"
cmp "$scratch/usr/share/listaduplaenc/explorador.html" "$root/docs/explorador.html" ||
  { echo "the page's package does not hold docs/explorador.html"; exit 1; }
# The .changes names the source package and every binary package.
if ! lintian --pedantic -I --fail-on error,warning,info,pedantic "$changes" \
  >"$work/lintian.txt" 2>&1 || grep -v "running with root" "$work/lintian.txt" | grep -q .; then
  cat "$work/lintian.txt"
  echo "lintian --pedantic -I reports tags"
  exit 1
fi
echo "lintian --pedantic -I on the source and binary packages: no tag"

echo "-- the dependency a program gets: the release that brought what it uses"
# dpkg-shlibdeps, as a package of such a program would run it, with the
# library package's symbols file: writeSvg came with 1.1.0, the operations
# with 1.0.0.
shlibdeps="$work/shlibdeps"
mkdir -p "$shlibdeps/debian/liblistaduplaenc1/DEBIAN" "$shlibdeps/debian/user/DEBIAN" \
  "$shlibdeps/debian/user/usr/bin"
printf 'Source: user\n\nPackage: user\nArchitecture: any\n' >"$shlibdeps/debian/control"
dpkg-deb -e "$work"/debs/liblistaduplaenc1_*.deb "$shlibdeps/debian/liblistaduplaenc1/DEBIAN"
dpkg-deb -x "$work"/debs/liblistaduplaenc1_*.deb "$shlibdeps/debian/liblistaduplaenc1"
printf '%s\n' '#include <listaduplaenc_svg.h>' '#include <iostream>' \
  'int main() { listaduplaenc::ListaEnc l; l.inserir(1, "um"); listaduplaenc::writeSvg(std::cout, l); }' \
  >"$shlibdeps/svg.cpp"
printf '%s\n' '#include <listaduplaenc.h>' \
  'int main() { listaduplaenc::ListaEnc l; l.inserir(1, "um"); l.ExibirLista(); }' >"$shlibdeps/plain.cpp"
for program in svg:1.1.0 plain:1.0.0; do
  name="${program%:*}" since="${program#*:}"
  c++ -std=c++17 -I "$scratch/usr/include" "$shlibdeps/$name.cpp" -L "$scratch/usr/lib/$multiarch" \
    -llistaduplaenc -o "$shlibdeps/debian/user/usr/bin/$name"
  depends="$(cd "$shlibdeps" && dpkg-shlibdeps -O "debian/user/usr/bin/$name")"
  grep -qF "liblistaduplaenc1 (>= $since)" <<<"$depends" ||
    { echo "$depends"; echo "a program that uses $name's calls should need liblistaduplaenc1 (>= $since)"; exit 1; }
  echo "$name: liblistaduplaenc1 (>= $since)"
done

echo "== 5. debian/tests: the autopkgtests"
echo "-- against the packages unpacked into $scratch"
# The same scripts, with the compiler, cmake and pkg-config pointed at the
# unpacked tree instead of /usr.
routes="$(sed -n 's/^Test-Command: debian\/tests\/consumer //p' "$root/debian/tests/control")"
for route in $routes; do
  (cd "$root" && AUTOPKGTEST_TMP="$(mktemp -d "$work/route.XXXXXX")" \
    CMAKE_PREFIX_PATH="$scratch/usr" PKG_CONFIG_PATH="$scratch/usr/lib/$multiarch/pkgconfig" \
    CPLUS_INCLUDE_PATH="$scratch/usr/include" LIBRARY_PATH="$scratch/usr/lib/$multiarch" \
    LD_LIBRARY_PATH="$scratch/usr/lib/$multiarch" debian/tests/consumer "$route") |
    grep -F "$route:"
done
# The grader from the unpacked package, on two planted submissions.
(cd "$root" && AUTOPKGTEST_TMP="$(mktemp -d "$work/route.XXXXXX")" PATH="$scratch/usr/bin:$PATH" \
  debian/tests/corrige) | tail -n 1
echo "-- autopkgtest, in a chroot testbed (tools/autopkgtest.sh)"
status=0
"$root/tools/autopkgtest.sh" "$changes" || status=$?
case "$status" in
  0) echo "autopkgtest: every test passes on the installed packages" ;;
  77) echo "(the same scripts passed against the unpacked packages above)" ;;
  *) exit 1 ;;
esac

echo "== 6. the other autopkgtests, with the packages unpacked over /usr"
# In a mount namespace of its own, the unpacked packages lie over /usr
# (nothing on the machine changes), and the tests of debian/tests that use the
# installed programs, the page and the gdb printers run there as they would
# on a system with the packages installed: a plain gdb, told nothing, must
# load the auto-load file by itself.
over_usr() {  # SCRATCH TEST...
  mount -t overlay overlay -o "lowerdir=$1/usr:/usr" /usr || exit 77
  shift
  for test in "$@"; do
    AUTOPKGTEST_TMP="$(mktemp -d)" "debian/tests/$test" || { echo "debian/tests/$test failed"; exit 1; }
  done
}
mapfile -t tests < <(sed -n 's/^Test-Command: debian\/tests\/\([^ ]*\)$/\1/p' "$root/debian/tests/control")
namespace=(unshare --mount)
[[ "$(id -u)" == 0 ]] || namespace+=(--map-root-user)
status=0
(cd "$root" && "${namespace[@]}" bash -c "$(declare -f over_usr); over_usr \"\$@\"" over_usr \
  "$scratch" "${tests[@]}") >"$work/over-usr.txt" 2>&1 || status=$?
if [[ "$status" == 77 ]]; then
  echo "skipped: no mount namespace to lay the packages over /usr in"
elif [[ "$status" != 0 ]]; then
  cat "$work/over-usr.txt"
  exit 1
else
  cat "$work/over-usr.txt"
fi
