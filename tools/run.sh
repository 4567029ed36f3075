#!/usr/bin/env bash
# Starts the program on the generated installation tree, with the stand-in peers that exist.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/bin"
data="$build/data"
if [ ! -x "$bin/Tilmora" ]; then
  echo "run: $bin/Tilmora is not built yet" >&2
  exit 1
fi
if [ ! -d "$data" ]; then
  echo "run: no installation tree at $data" >&2
  exit 1
fi
cd "$data"
exec "$bin/Tilmora" "$@"
