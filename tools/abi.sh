#!/usr/bin/env bash
# The shared library's binary interface:
#   1. GCC and Clang builds export the same symbols, every one of them in
#      namespace listaduplaenc (members, functions, the exceptions' typeinfo);
#   2. every symbol of the newest release's baseline keeps the symbol version
#      it was released with, and every other one carries the open node of
#      list/listaduplaenc.map (its last, the release in the making);
#   3. the GCC build's interface, read by libabigail's abidw from its debug
#      information, has no incompatible change from any release's baseline,
#      abi/liblistaduplaenc-VERSION.abi (abidiff; added functions are
#      allowed);
#   4. abi/old-binary.cpp, built against each release's headers, kept in
#      abi/include-VERSION (as a program built for that release was), and
#      against the current ones, runs against the current library and prints
#      abi/old-binary-VERSION.expected and abi/old-binary-current.expected:
#      what it printed with that release (1.0.0's differs from the others in
#      the inspection's wording, which the library has since made more
#      precise: the 1.0.0 build still holds the 1.0.0 wording of the
#      inspection's templates, compiled into it).
# What it cannot see: abidiff reads the library, not the code the headers put
# into programs (the iterators, the inspection templates, the inline
# functions). The old-binary program sees that code only where it runs it:
# the behaviour of what it calls and the sizes and offsets it prints. A
# change in code it does not call, or two programs that pass the headers'
# types to each other after being built against different versions, are
# outside it; so is any platform but this one's (the expected output holds
# x86-64 sizes).
# Options:
#   --update     writes the baseline of the version in CMakeLists.txt from the
#                current sources (tools/release.sh runs it when a release is
#                cut)
#   --self-test  plants, each in a copy of the sources, a member added to
#                ListaEnc (abidiff must catch it), an inline function of the
#                header that behaves otherwise (the old-binary program built
#                against the current headers must print otherwise), node's
#                links declared in the other order (the program built
#                against the 1.0.0 headers must print otherwise) and a new
#                exported function named in a released version node (the
#                version check must name the open node it belongs in), and
#                fails unless each is caught
# Debian package: abigail-tools.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
version="$(sed -n 's/^  VERSION \([0-9]*\.[0-9]*\.[0-9]*\)$/\1/p' "$root/CMakeLists.txt")"
# Every release's baseline, oldest first; the newest holds every symbol
# released so far with its version.
mapfile -t baselines < <(printf '%s\n' "$root"/abi/liblistaduplaenc-*.abi | sort -V)
[[ -e "${baselines[0]}" ]] || { echo "no baseline abi/liblistaduplaenc-*.abi"; exit 1; }
newest_baseline="${baselines[-1]}"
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
# compare SOURCE DIR: abidiff of each baseline against that library.
compare() {
  local baseline status=0
  describe "$1" "$2" "$2.abi"
  for baseline in "${baselines[@]}"; do
    abidiff --no-added-syms "$baseline" "$2.abi" || { echo "(from $baseline)"; status=1; }
  done
  return "$status"
}
# versions SOURCE DIR: each exported symbol of the library built in DIR with
# its version node: one that the baseline holds must keep the version it has
# there, any other must be at the newest node of SOURCE's map, the open one;
# prints those that are not.
versions() {
  local newest
  newest="$(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' "$1/list/listaduplaenc.map" | tail -n 1)"
  nm -D --defined-only "$2/list/liblistaduplaenc.so" | awk '$2 != "A" {print $3}' |
    awk -v newest="$newest" '
      FNR == NR { released[$1] = $2; next }
      {
        at = index($0, "@@")
        name = at ? substr($0, 1, at - 1) : $0
        version = at ? substr($0, at + 2) : "(none)"
        want = (name in released) ? released[name] : newest
        if (version != want) {
          what = (name in released) ? "released at " want : "new since the last release"
          print name " (" what ") is at " version ", not " want
        }
      }' <(sed -n "s/.*<elf-symbol name='\([^']*\)'.* version='\([^']*\)'.*/\1 \2/p" "$newest_baseline") -
}
# old_binary SOURCE DIR: abi/old-binary.cpp built against each release's
# headers and against SOURCE's, each run against the library in DIR; prints
# what differs from the expected output and fails on a difference.
old_binary() {
  local kind headers run status=0 kinds=()
  for headers in "$root"/abi/include-*/; do
    headers="${headers%/}"
    kinds+=("${headers##*/include-}")
  done
  mapfile -t kinds < <(printf '%s\n' "${kinds[@]}" | sort -V)
  for kind in "${kinds[@]}" current; do
    headers=(-I "$root/abi/include-$kind")
    [[ "$kind" == current ]] && headers=(-I "$1/list" -I "$2/include" -DLISTADUPLAENC_SHARED)
    g++ -std=c++17 -O2 "${headers[@]}" "$root/abi/old-binary.cpp" -L "$2/list" -llistaduplaenc \
      -Wl,-rpath,"$2/list" -o "$2/old-binary-$kind"
    run=0
    "$2/old-binary-$kind" >"$2/old-binary-$kind.out" 2>"$2/old-binary-$kind.err" || run=$?
    if ! diff -u "$root/abi/old-binary-$kind.expected" "$2/old-binary-$kind.out" >"$2/old-binary-$kind.diff" ||
      [[ "$run" != 0 || -s "$2/old-binary-$kind.err" ]]; then
      echo "built against the $kind headers, the old-binary program differs from what it printed:"
      echo "exit status $run; standard error:"
      cat "$2/old-binary-$kind.err"
      cat "$2/old-binary-$kind.diff"
      status=1
    fi
  done
  return "$status"
}
# plant NAME SED-EXPRESSION FILE: a copy of the sources with the change made
# to list/FILE, built into $work/NAME-gcc; fails if the change did not apply.
plant() {
  mkdir -p "$work/$1"
  (cd "$root" && git ls-files -z list CMakeLists.txt cmake debugger | xargs -0 tar -cf - --) |
    tar -xf - -C "$work/$1"
  cp "$work/$1/list/$3" "$work/$1.orig"
  sed -i -z "$2" "$work/$1/list/$3"
  ! cmp -s "$work/$1.orig" "$work/$1/list/$3" || { echo "the $1 change did not apply"; exit 1; }
  build "$work/$1" g++ "$work/$1-gcc"
}

# caught_by_old_binary NAME SED-EXPRESSION HEADERS WHAT: plants the change in
# listaduplaenc.h and requires the old-binary test to fail on it, in its build
# against HEADERS ("the 1.0.0 headers" or "the current headers").
caught_by_old_binary() {
  plant "$1" "$2" listaduplaenc.h
  if old_binary "$work/$1" "$work/$1-gcc" >"$work/$1.txt" 2>&1; then
    echo "the old-binary test let $4 through"
    exit 1
  fi
  grep -q "against $3" "$work/$1.txt" ||
    { cat "$work/$1.txt"; echo "not the build against $3 that failed"; exit 1; }
  echo "the old-binary test catches $4:"
  grep -m 4 -E "^[-+][^-+]" "$work/$1.txt" | sed 's/^/  /'
}

rm -rf "$work"
mkdir -p "$work"
case "$mode" in
  --update)
    build "$root" g++ "$work/gcc"
    describe "$root" "$work/gcc" "$root/abi/liblistaduplaenc-$version.abi"
    echo "baseline written: abi/liblistaduplaenc-$version.abi"
    ;;
  --self-test)
    plant member 's/\n    node\* head;\n/\n    node* head;\n    int planted;\n/' listaduplaenc.h
    if compare "$work/member" "$work/member-gcc" >"$work/member.txt" 2>&1; then
      cat "$work/member.txt"
      echo "abidiff let a member added to ListaEnc through"
      exit 1
    fi
    echo "abidiff catches a member added to ListaEnc:"
    grep -m 3 -E "size|changed" "$work/member.txt" | sed 's/^/  /'

    # From end(), operator-- goes to the first element instead of the last.
    caught_by_old_binary inline \
      's/current_ == nullptr ? list_->head->next->prev : current_->prev/current_ == nullptr ? list_->head->next : current_->prev/' \
      "the current headers" "an inline iterator that steps otherwise"
    # next and prev change places in node: the library reads one offset, the
    # program built for 1.0.0 the other.
    caught_by_old_binary links \
      's/\n    node\* next;\n    node\* prev;\n/\n    node* prev;\n    node* next;\n/' \
      "the 1.0.0 headers" "node's links in the other order"

    # A new exported function named in the last released node instead of
    # being left to the open node's wildcard.
    released="$(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' "$root/list/listaduplaenc.map" | tail -n 2 | head -n 1)"
    plant addition 's/$/\nnamespace listaduplaenc {\nLISTADUPLAENC_API int plantedAddition();\nint plantedAddition() { return 1; }\n}  \/\/ namespace listaduplaenc\n/' listaduplaenc.cpp
    sed -i -z "s/\($released {\n  global:\n    extern \"C++\" {\n\)/\1      \"listaduplaenc::plantedAddition()\";\n/" "$work/addition/list/listaduplaenc.map"
    grep -q plantedAddition "$work/addition/list/listaduplaenc.map" || { echo "the map change did not apply"; exit 1; }
    build "$work/addition" g++ "$work/addition-gcc"
    said="$(versions "$work/addition" "$work/addition-gcc")"
    open="$(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' "$root/list/listaduplaenc.map" | tail -n 1)"
    grep -q "^_ZN13listaduplaenc15plantedAdditionEv (new since the last release) is at $released, not $open\$" <<<"$said" ||
      { echo "$said"; echo "the version check let a new symbol in $released through"; exit 1; }
    echo "the version check catches a new symbol named in the released node $released:"
    echo "  $said"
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
    misplaced="$(versions "$root" "$work/gcc")"
    if [[ -n "$misplaced" ]]; then
      open="$(sed -n 's/^\(LISTADUPLAENC_[0-9.]*\) {$/\1/p' "$root/list/listaduplaenc.map" | tail -n 1)"
      echo "symbols in the wrong version node of list/listaduplaenc.map:"
      echo "$misplaced"
      echo "A released node never changes: a symbol added since the last release belongs to the"
      echo "open node, $open, whose wildcard takes it (a new exception type's typeinfo lines go"
      echo "there by name); give it a line '@$open $version' in debian/liblistaduplaenc1.symbols."
      exit 1
    fi
    echo "the baseline's symbols keep their versions, the others carry the newest"
    compare "$root" "$work/gcc" || { echo "the interface changed incompatibly from a release's baseline"; exit 1; }
    echo "no incompatible change from the baselines of $(printf "%s\n" "${baselines[@]##*/liblistaduplaenc-}" | sed "s/\.abi$//" | paste -sd, -)"
    old_binary "$root" "$work/gcc"
    echo "built against the headers of $(cd "$root/abi" && printf '%s\n' include-*/ | sed 's,^include-,,; s,/$,,' | sort -V | paste -sd, -) and the current ones, the old-binary program prints what it did"
    echo "not seen: code of the headers that the old-binary program does not run, and types of the"
    echo "headers passed between programs built against different versions"
    ;;
  *) echo "usage: $0 [--update | --self-test]" >&2; exit 2 ;;
esac
