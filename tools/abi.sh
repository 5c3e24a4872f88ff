#!/usr/bin/env bash
# The shared library's binary interface:
#   1. GCC and Clang builds export the same symbols, every one of them in
#      namespace listaduplaenc (members, functions, the exceptions' typeinfo);
#   2. every symbol of the baseline keeps the symbol version it was released
#      with, and every other one carries the newest version node of
#      list/listaduplaenc.map (the release in the making);
#   3. the GCC build's interface, read by libabigail's abidw from its debug
#      information, has no incompatible change from the baseline kept in
#      abi/liblistaduplaenc.so.1.abi (abidiff; added functions are allowed);
#   4. abi/old-binary.cpp, built against the 1.0.0 headers kept in
#      abi/include-1.0.0 (as a program built for 1.0.0 was) and against the
#      current ones, runs against the current library and prints
#      abi/old-binary-1.0.0.expected and abi/old-binary-current.expected: what
#      it printed with 1.0.0, but for the inspection's wording, which the
#      library has since made more precise (the 1.0.0 build still holds the
#      1.0.0 wording of the inspection's templates, compiled into it).
# What it cannot see: abidiff reads the library, not the code the headers put
# into programs (the iterators, the inspection templates, the inline
# functions). The old-binary program sees that code only where it runs it:
# the behaviour of what it calls and the sizes and offsets it prints. A
# change in code it does not call, or two programs that pass the headers'
# types to each other after being built against different versions, are
# outside it; so is any platform but this one's (the expected output holds
# x86-64 sizes).
# Options:
#   --update     writes the baseline from the current sources (a new major
#                version, or a deliberate addition)
#   --self-test  plants, each in a copy of the sources, a member added to
#                ListaEnc (abidiff must catch it), an inline function of the
#                header that behaves otherwise (the old-binary program built
#                against the current headers must print otherwise) and
#                node's links declared in the other order (the program built
#                against the 1.0.0 headers must print otherwise), and fails
#                unless each is caught
# Debian package: abigail-tools.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
baseline="$root/abi/liblistaduplaenc.so.1.abi"
old_headers="$root/abi/include-1.0.0"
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
# compare SOURCE DIR: abidiff of the baseline against that library.
compare() {
  describe "$1" "$2" "$2.abi"
  abidiff --no-added-syms "$baseline" "$2.abi"
}
# versions SOURCE DIR: each exported symbol of the library built in DIR with
# its version node: one that the baseline holds must keep the version it has
# there, any other must be at the newest node of SOURCE's map; prints those
# that are not.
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
        if (version != want) print name " is at " version ", not " want
      }' <(sed -n "s/.*<elf-symbol name='\([^']*\)'.* version='\([^']*\)'.*/\1 \2/p" "$baseline") -
}
# old_binary SOURCE DIR: abi/old-binary.cpp built against the 1.0.0 headers
# and against SOURCE's, both run against the library in DIR; prints what
# differs from the expected output and fails on a difference.
old_binary() {
  local kind headers run status=0
  for kind in 1.0.0 current; do
    headers=(-I "$old_headers")
    [[ "$kind" == current ]] && headers=(-I "$1/list" -I "$2/include" -DLISTADUPLAENC_SHARED)
    g++ -std=c++17 -O2 "${headers[@]}" "$root/abi/old-binary.cpp" -L "$2/list" -llistaduplaenc \
      -Wl,-rpath,"$2/list" -o "$2/old-binary-$kind"
    run=0
    "$2/old-binary-$kind" >"$2/old-binary-$kind.out" 2>"$2/old-binary-$kind.err" || run=$?
    if ! diff -u "$root/abi/old-binary-$kind.expected" "$2/old-binary-$kind.out" >"$2/old-binary-$kind.diff" ||
      [[ "$run" != 0 || -s "$2/old-binary-$kind.err" ]]; then
      echo "built against the $kind headers, the old-binary program differs from 1.0.0's:"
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
    mkdir -p "$(dirname "$baseline")"
    describe "$root" "$work/gcc" "$baseline"
    echo "baseline written: $baseline"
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
    [[ -z "$misplaced" ]] ||
      { echo "symbols in the wrong version node of list/listaduplaenc.map:"; echo "$misplaced"; exit 1; }
    echo "the baseline's symbols keep their versions, the others carry the newest"
    compare "$root" "$work/gcc" || { echo "the interface changed incompatibly from $baseline"; exit 1; }
    echo "no incompatible change from the baseline"
    old_binary "$root" "$work/gcc"
    echo "built against the 1.0.0 and the current headers, the old-binary program prints what it did"
    echo "not seen: code of the headers that the old-binary program does not run, and types of the"
    echo "headers passed between programs built against different versions"
    ;;
  *) echo "usage: $0 [--update | --self-test]" >&2; exit 2 ;;
esac
