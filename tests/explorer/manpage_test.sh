#!/usr/bin/env bash
# The explorer's manual page as a reader sees it (rendered by man): every
# command that `ajuda` lists has an entry under COMANDOS whose description is
# text, not a comment sign; the line limit it states is the one the explorer
# keeps (a line of that many bytes runs, one byte more is refused). Skips
# (exit 77) when man is not installed.
# Usage: manpage_test.sh EXPLORER PAGE
set -euo pipefail
explorer="$1" page="$2"
command -v man >/dev/null 2>&1 || { echo "man is not installed; skipping"; exit 77; }

rendered="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -bx)"
commands="$(sed -n '/^COMANDOS$/,/^[^ ]/p' <<<"$rendered")"
[[ -n "$commands" ]] || { echo "no COMANDOS section"; exit 1; }

failures=0
for name in $(printf 'ajuda\n' | "$explorer" --sem-desenho | awk '/^  [a-z]/ { print $1 }'); do
  # An entry: a term line that names the command, and the line after it,
  # indented further, that describes it.
  description="$(awk -v name="$name" '
    /^              [^ ]/ && term { print; exit }
    { term = 0 }
    /^       [^ ]/ { for (i = 1; i <= NF; i++) { w = $i; gsub(/[,.]/, "", w); if (w == name) term = 1 } }
  ' <<<"$commands")"
  if [[ -z "$description" ]]; then
    echo "FAIL the page has no entry for $name"
    failures=$((failures + 1))
  elif [[ ! "$description" =~ ^\ {14}[[:alpha:]] ]]; then
    echo "FAIL the entry for $name is described by: $description"
    failures=$((failures + 1))
  fi
done

limit="$(grep -oE 'no máximo [0-9]+ bytes' <<<"$rendered" | grep -oE '[0-9]+' || true)"
if [[ -z "$limit" ]]; then
  echo "FAIL the page does not state the line limit"
  failures=$((failures + 1))
else
  line() { printf '#%*s\n' "$(($1 - 1))" '' | tr ' ' x; }
  line "$limit" | "$explorer" --sem-desenho >/dev/null 2>&1 ||
    { echo "FAIL a line of $limit bytes, the page's limit, is refused"; failures=$((failures + 1)); }
  if line "$((limit + 1))" | "$explorer" --sem-desenho >/dev/null 2>&1; then
    echo "FAIL a line of $((limit + 1)) bytes, past the page's limit, runs"
    failures=$((failures + 1))
  fi
fi

((failures == 0)) || exit 1
echo "manual page: every command has its entry, and the line limit is the explorer's ($limit bytes)"
