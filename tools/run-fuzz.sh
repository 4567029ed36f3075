#!/usr/bin/env bash
# Runs every libFuzzer target of a build briefly, each on a scratch copy of its seed files.
set -euo pipefail
build=$(cd "${1:-build-fuzz}" && pwd)  # absolute: each target runs from its scratch folder
seconds=${FUZZ_SECONDS:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$build"/fuzz/*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
passed=0
for target in "${targets[@]}"; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  if [ -d "$root/tests/fuzz/corpus/$name" ]; then
    cp -r "$root/tests/fuzz/corpus/$name/." "$work/"
  fi
  echo "fuzz: $name for ${seconds}s"
  # The targets' error lines go to a C drive of their own, never the user's.
  mkdir -m 0700 "$work/C" "$work/run"
  (cd "$work" && TILMORA_C_DRIVE="$work/C" TILMORA_RUNTIME_DIR="$work/run" "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work" > "$work/log" 2>&1) || {
    tail -n 60 "$work/log"
    echo "fuzz: $name failed; the input is in $work"
    exit 1
  }
  passed=$((passed + 1))
  rm -rf "$work"
done
echo "fuzz: $passed targets ran clean"
