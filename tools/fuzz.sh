#!/usr/bin/env bash
# Grows the fuzzing corpora and minimises them: each target explores for
# SECONDS (default 300) from its corpus in fuzz/corpus/, then the corpus is
# replaced by the smallest set of inputs that keeps every feature reached.
# Commit the result; CI replays it and runs each target from it with a fixed
# seed. Usage: tools/fuzz.sh [SECONDS] [TARGET...] (targets: list ring explorer exercise).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(list ring explorer exercise)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
for target in "${targets[@]}"; do
  fuzzer="build/fuzz/fuzz/${target}_fuzzer"
  corpus="fuzz/corpus/$target"
  found="$(mktemp -d)"
  minimal="$(mktemp -d)"
  max_len=1024
  extra=()
  [[ "$target" == ring ]] && max_len=64
  [[ "$target" == explorer ]] && max_len=512 && extra=(-dict=fuzz/explorer.dict)
  [[ "$target" == exercise ]] && max_len=768 && extra=(-dict=fuzz/explorer.dict)
  echo "== $target: exploring for ${seconds} s"
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 "${extra[@]}" \
    -artifact_prefix=build/fuzz/ "$found" "$corpus" 2>&1 | tail -n 3
  "$fuzzer" -merge=1 -max_len="$max_len" "$minimal" "$corpus" "$found" 2>&1 | tail -n 1
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$minimal"/* "$corpus"/
  rm -rf "$found" "$minimal"
  echo "== $target: $(ls "$corpus" | wc -l) inputs in $corpus"
done
