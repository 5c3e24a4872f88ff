#!/usr/bin/env bash
# The printers load by themselves:
#   1. the shared library configured with the default prefix and installed
#      as the README says, `cmake --install BUILD --prefix PREFIX`: the
#      auto-load file lands in
#      <prefix>/share/gdb/auto-load<prefix>/lib/liblistaduplaenc.so.<version>-gdb.py
#      and the .pc names PREFIX; a plain gdb, told only that the prefix is
#      safe and where its auto-load folder is, loads it for a program linked
#      to the library, and refuses it without the safe path; a setting made
#      in that session, and one made in ~/.gdbinit (after sourcing the
#      script) before any program, survive `run`;
#   2. a staged install (DESTDIR) names the prefix, not the staging folder;
#   3. a static library built with LISTADUPLAENC_EMBED_GDB_SCRIPT: the
#      program linked to it carries the script in .debug_gdb_scripts, and
#      gdb runs it from there.
# Skips (77), saying why, where gdb is missing or may not trace a process.
#
# Usage: autoload_test.sh SOURCE WORK CMAKE CXX
set -euo pipefail
source_dir="$1" work="$2" cmake="$3" cxx="$4"
export LC_ALL=C.UTF-8
command -v gdb >/dev/null || { echo "skipped: gdb is not installed (Debian: gdb)"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
program_source="$source_dir/tests/debugger/program.cpp"
# Clang leaves out of a program's debug information the classes whose code is
# elsewhere, std::string among them, unless told otherwise.
debug_flags=(-g -O0)
"$cxx" --version | grep -qi clang && debug_flags+=(-fstandalone-debug)

build_library() {  # NAME ARGS...
  local name="$1"
  shift
  "$cmake" -S "$source_dir" -B "$work/$name" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="$cxx" -DLISTADUPLAENC_BUILD_TESTS=OFF -DLISTADUPLAENC_BUILD_DEMO=OFF \
    "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
  "$cmake" --build "$work/$name" -j4 >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
}

# gdb on the program: stop in pause(), print the list, say which scripts it loaded.
session() {  # PROGRAM GDB-OPTIONS...
  local program="$1"
  shift
  gdb -nx -batch "$@" -ex "break pause" -ex run -ex up -ex "print lista" \
    -ex "info auto-load python-scripts" -ex kill "$program" 2>&1
}
check_traced() {  # OUTPUT
  if grep -qiE "ptrace|Operation not permitted" <<<"$1"; then
    echo "skipped: gdb may not trace a process here:"
    grep -iE "ptrace|not permitted" <<<"$1" | head -n 3
    exit 77
  fi
}

echo "== 1. the shared library, the prefix given at install time"
prefix="$work/prefix"
build_library shared -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_LIBDIR=lib
"$cmake" --install "$work/shared" --prefix "$prefix" >/dev/null
library="$(realpath "$prefix/lib/liblistaduplaenc.so.1")"
autoload="$prefix/share/gdb/auto-load$library-gdb.py"
[[ -f "$autoload" ]] || { echo "not installed: $autoload"; find "$prefix" -name '*gdb.py'; exit 1; }
echo "installed: ${autoload#"$work/"}"
pc="$prefix/lib/pkgconfig/listaduplaenc.pc"
grep -qxF "prefix=$prefix" "$pc" && grep -qxF "libdir=$prefix/lib" "$pc" ||
  { cat "$pc"; echo "the .pc does not name the prefix it was installed under"; exit 1; }
if command -v pkg-config >/dev/null; then
  flags="$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs listaduplaenc | xargs)"
  [[ "$flags" == "-I$prefix/include -L$prefix/lib -llistaduplaenc" ]] ||
    { echo "pkg-config gives: $flags"; exit 1; }
fi
echo "the .pc names the prefix"
"$cxx" -std=c++17 "${debug_flags[@]}" -I"$prefix/include" "$program_source" -L"$prefix/lib" -llistaduplaenc \
  -Wl,-rpath,"$prefix/lib" -o "$work/shared-program"
safe=(-iex "add-auto-load-safe-path $prefix" -iex "add-auto-load-scripts-directory $prefix/share/gdb/auto-load")
shown="$(session "$work/shared-program" "${safe[@]}")"
check_traced "$shown"
grep -q '= ListaEnc of 4 elements = {\[ring\] = "sound", \[0\] = {key = 5, info = "cinco"' <<<"$shown" ||
  { echo "$shown"; echo "gdb did not print the list with the installed printers"; exit 1; }
# The path is matched as text: a build folder may hold regex characters (g++-Release).
grep -E "^Yes +" <<<"$shown" | sed -E 's/^Yes +//; s/ +$//' | grep -qxF -- "$autoload" ||
  { echo "$shown"; echo "gdb did not report loading $autoload"; exit 1; }
echo "a plain gdb loaded the auto-load file and printed the list"
refused="$(session "$work/shared-program" -iex "set auto-load safe-path /nowhere" \
  -iex "add-auto-load-scripts-directory $prefix/share/gdb/auto-load")"
grep -q "auto-loading has been declined" <<<"$refused" && ! grep -q "ListaEnc of 4" <<<"$refused" ||
  { echo "$refused"; echo "gdb ran the auto-load file outside its safe path"; exit 1; }
echo "outside the safe path, gdb declines it"

# A setting made once the script is loaded, then `run` again: the auto-load
# file runs again for the new process and must keep it.
rerun="$(gdb -nx -batch "${safe[@]}" -ex "break pause" -ex run -ex "set listaduplaenc-language portuguese" \
  -ex "set listaduplaenc-limit 3" -ex run -ex up -ex "print lista" -ex "show listaduplaenc-language" \
  -ex kill "$work/shared-program" 2>&1)"
grep -q '= ListaEnc de mais de 3 elementos' <<<"$rerun" ||
  { echo "$rerun"; echo "the settings were lost on run"; exit 1; }
echo "settings made in the session survive run"
# ~/.gdbinit, read before any program: the script sourced, then the settings.
home="$work/home"
mkdir -p "$home"
printf 'source %s\nset listaduplaenc-language portuguese\n' "$prefix/share/listaduplaenc/listaduplaenc_debug.py" \
  >"$home/.gdbinit"
fromhome="$(HOME="$home" XDG_CONFIG_HOME="$home/.config" gdb -batch "${safe[@]}" -ex "break pause" -ex run \
  -ex run -ex up -ex "print lista" -ex kill "$work/shared-program" 2>&1)"
grep -q '= ListaEnc de 4 elementos = {\[ring\] = "certo"' <<<"$fromhome" ||
  { echo "$fromhome"; echo "the setting in ~/.gdbinit did not hold"; exit 1; }
echo "a setting in ~/.gdbinit holds, also after the auto-load file and a second run"

echo "== 2. a staged install (DESTDIR) names the prefix, not the stage"
stage="$work/stage"
DESTDIR="$stage" "$cmake" --install "$work/shared" --prefix /opt/listaduplaenc >/dev/null
staged="$stage/opt/listaduplaenc/share/gdb/auto-load/opt/listaduplaenc/lib/$(basename "$library")-gdb.py"
[[ -f "$staged" ]] || { echo "not staged: $staged"; find "$stage" -name '*gdb.py'; exit 1; }
grep -qx "prefix=/opt/listaduplaenc" "$stage/opt/listaduplaenc/lib/pkgconfig/listaduplaenc.pc" ||
  { cat "$stage/opt/listaduplaenc/lib/pkgconfig/listaduplaenc.pc"; echo "the staged .pc is wrong"; exit 1; }
echo "staged: ${staged#"$stage"}, and the .pc names /opt/listaduplaenc"

echo "== 3. a static library with the printers embedded"
build_library embedded -DLISTADUPLAENC_EMBED_GDB_SCRIPT=ON
"$cxx" -std=c++17 "${debug_flags[@]}" -I"$source_dir/list" -I"$work/embedded/include" "$program_source" \
  "$work/embedded/list/liblistaduplaenc.a" -o "$work/embedded-program"
objdump -h "$work/embedded-program" | grep -q '\.debug_gdb_scripts' ||
  { echo "the program has no .debug_gdb_scripts section"; exit 1; }
shown="$(session "$work/embedded-program" -iex "add-auto-load-safe-path $work")"
check_traced "$shown"
grep -q '= ListaEnc of 4 elements = {\[ring\] = "sound", \[0\] = {key = 5, info = "cinco"' <<<"$shown" ||
  { echo "$shown"; echo "gdb did not print the list with the embedded printers"; exit 1; }
grep -qE "^Yes +listaduplaenc_debug.py *$" <<<"$shown" ||
  { echo "$shown"; echo "gdb did not report the embedded script"; exit 1; }
echo "gdb ran the script embedded in the statically linked program"
