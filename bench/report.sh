#!/usr/bin/env bash
# Runs the benchmarks and turns their JSON into bench/results/table.md and
# bench/results/chart.png. With a JSON file as argument, only the report is
# made from it. Installs gnuplot when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=bench/results
mkdir -p "$out"

if (($# == 0)); then
  cmake --preset bench >/dev/null
  cmake --build --preset bench
  build/bench/bench/listaduplaenc_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/results.json" \
    --benchmark_out_format=json
  results="$out/results.json"
else
  results="$1"
fi

if ! command -v gnuplot >/dev/null 2>&1; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends gnuplot-nox
fi

python3 bench/report.py "$results" "$out"
gnuplot -e "dir='$out'" bench/chart.gp
echo "wrote $out/table.md and $out/chart.png"
