#!/usr/bin/env bash
# Starts the program on the generated installation tree, with the stand-in peers that exist.
# The stand-in lobby runs beside the program (arguments for it in ZARN_LOBBY_ARGS, default a join
# session) and is stopped when the program ends.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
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
peers=()
stop_peers() {
  for pid in "${peers[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_peers EXIT
if [ -x "$bin/zarn-lobby" ]; then
  # shellcheck disable=SC2086
  "$bin/zarn-lobby" ${ZARN_LOBBY_ARGS:---session join} &
  peers+=("$!")
  # The program asks the lobby for its options at once: wait until the lobby window is up.
  if [ -n "${TILMORA_RUNTIME_DIR:-}" ]; then
    runtime=$TILMORA_RUNTIME_DIR
  elif [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$XDG_RUNTIME_DIR/tilmora
  else
    runtime=/tmp/tilmora-$(id -u)
  fi
  for _ in $(seq 50); do
    if compgen -G "$runtime/DAZEVadi-*.sock" >/dev/null; then
      break
    fi
    sleep 0.1
  done
fi
cd "$data"
status=0
"$bin/Tilmora" "$@" || status=$?
exit "$status"
