#!/usr/bin/env bash
# The commands that docs/LEIAME.md and README.md give to catch a node freed
# before it is relinked work, word for word, on docs/exemplo/libera_cedo.cpp:
# built with AddressSanitizer it stops at the read of the freed node, naming
# the line, and GCC's analyzer warns of the use after delete. Each command is
# taken from the page (the LEIAME's shell blocks, the README's inline code)
# and run in a folder that holds the example. Skips (77) when the compiler
# cannot build with AddressSanitizer here.
# Usage: use_after_free_test.sh SOURCE_DIR WORK
set -euo pipefail
source_dir="$1" work="$2"
command -v g++ >/dev/null 2>&1 || { echo "g++ is not installed; skipping"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
cp "$source_dir/docs/exemplo/libera_cedo.cpp" "$work/"
cd "$work"
fail() {
  echo "$1"
  exit 1
}

# The section of a page, from its heading to the next heading of its level.
section() {
  awk -v heading="$2" '
    $0 == heading { inside = 1; level = substr($0, 1, index($0, " ")); print; next }
    inside && index($0, level) == 1 { exit }
    inside { print }' "$1"
}
leiame="$(section "$source_dir/docs/LEIAME.md" "## Erros que a inspeção não vê")"
readme="$(section "$source_dir/README.md" "### Bugs the inspection cannot see")"
[[ -n "$leiame" && -n "$readme" ]] || fail "a page lacks its section on the bugs the inspection cannot see"
# The LEIAME's commands: the lines of its shell blocks.
mapfile -t leiame_commands < <(awk '/^ *```sh$/ { inside = 1; next } /^ *```$/ { inside = 0 } inside { sub(/^ +/, ""); print }' <<<"$leiame")
# The README's: its inline code that starts with g++.
mapfile -t readme_commands < <(grep -o '`g++ [^`]*`' <<<"$(tr '\n' ' ' <<<"$readme" | tr -s ' ')" | tr -d '`')

sanitizer_seen=0 analyzer_seen=0
check() {
  local page="$1" command="$2" output status=0
  echo "$page: $command"
  output="$(bash -c "$command" 2>&1)" || status=$?
  if [[ "$command" == *-fsanitize=address* ]]; then
    if grep -q "cannot find.*asan\|libasan" <<<"$output" && ! grep -q AddressSanitizer <<<"$output"; then
      echo "no AddressSanitizer here: $output"
      exit 77
    fi
    sanitizer_seen=1
  fi
  if [[ "$command" == ./libera_cedo* || "$command" == *"&& ./libera_cedo"* ]]; then
    [[ "$status" != 0 ]] || fail "$page: the example built with AddressSanitizer ran to its end"
    grep -q "ERROR: AddressSanitizer: heap-use-after-free" <<<"$output" ||
      fail "$page: AddressSanitizer did not report the use after free:"$'\n'"$output"
    grep -q "in remover(No\*) .*libera_cedo.cpp:12" <<<"$output" ||
      fail "$page: AddressSanitizer did not name the line that reads the freed node:"$'\n'"$output"
  elif [[ "$command" == *-fanalyzer* ]]; then
    analyzer_seen=1
    grep -q "libera_cedo.cpp:12:[0-9]*: warning: use after .delete. of .alvo." <<<"$output" ||
      fail "$page: the analyzer did not warn of the use after delete:"$'\n'"$output"
  else
    [[ "$status" == 0 ]] || fail "$page: the command failed:"$'\n'"$output"
  fi
}
for command in "${leiame_commands[@]}"; do check LEIAME "$command"; done
[[ "$sanitizer_seen" == 1 && "$analyzer_seen" == 1 ]] || fail "the LEIAME gives no AddressSanitizer or -fanalyzer command"
sanitizer_seen=0 analyzer_seen=0
for command in "${readme_commands[@]}"; do check README "$command"; done
[[ "$sanitizer_seen" == 1 && "$analyzer_seen" == 1 ]] || fail "the README gives no AddressSanitizer or -fanalyzer command"
echo "the pages' commands catch the node freed before it is relinked"
