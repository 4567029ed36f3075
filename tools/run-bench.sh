#!/usr/bin/env bash
# Runs every benchmark program of a build; each reports its cases beside their baselines. Then the
# program itself at the table (tools/measure-table.py): its idle cost and its peak memory over ten
# hands; a target it misses makes the whole run fail, after everything has reported.
set -euo pipefail
build=${1:-build-bench}
shopt -s nullglob
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
echo "== measure-table"
python3 "$(dirname "$0")/measure-table.py" "$build"
