#!/usr/bin/env bash
# Runs every benchmark program of a build; each reports its cases beside their baselines.
set -euo pipefail
build=${1:-build-bench}
shopt -s nullglob
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
