#!/usr/bin/env bash
# Starts the program on the generated installation tree, with the stand-in peers that exist.
# The stand-in game server runs first, in table mode (many hands, a long idle time-out; more
# arguments for it in ZARN_SERVER_ARGS, its message log in ZARN_SERVER_LOG), or in scenario mode
# when ZARN_SERVER_SCENARIO names a scenario file. The stand-in lobby runs beside the program
# (arguments for it in ZARN_LOBBY_ARGS, default a session of the way in below; the server's
# address is added unless the arguments name one with --server) and both are stopped when the
# program ends.
#
# ZARN_TABLE picks the way in (default join); it sets the lobby's session and the server's
# options, before those of ZARN_LOBBY_ARGS and ZARN_SERVER_ARGS:
#   join     the player joins a table of three simulated players (launch mode 2)
#   create   the player creates the table: the game settings first (launch mode 1)
#   private  as create, and the table is private: the chief accepts or rejects each joiner
#   watch    the player watches four simulated players, arriving in the middle of a hand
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
case "${ZARN_TABLE:-join}" in
  join) session=join way=() ;;
  create) session=create way=(--create 1) ;;
  private) session=create way=(--create 1 --private 1) ;;
  watch) session=join way=(--watch 1 --pace 600) ;;
  *)
    echo "run: ZARN_TABLE is join, create, private or watch" >&2
    exit 1
    ;;
esac
lobby_args="${ZARN_LOBBY_ARGS:---session $session}"
if [ -x "$bin/tilmora-server" ]; then
  server_args=(--timeout 3600000)
  if [ -n "${ZARN_SERVER_LOG:-}" ]; then
    server_args+=(--log "$ZARN_SERVER_LOG")
  fi
  if [ -n "${ZARN_SERVER_SCENARIO:-}" ]; then
    server_args+=("$ZARN_SERVER_SCENARIO")
  else
    # shellcheck disable=SC2206
    server_args+=(--table --hands 1000 "${way[@]}" ${ZARN_SERVER_ARGS:-})
  fi
  port_file=$(mktemp)
  "$bin/tilmora-server" "${server_args[@]}" >"$port_file" &
  peers+=("$!")
  # Its first line on stdout is "PORT <n>".
  port=
  for _ in $(seq 50); do
    port=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$port_file")
    if [ -n "$port" ]; then
      break
    fi
    sleep 0.1
  done
  rm -f "$port_file"
  if [ -z "$port" ]; then
    echo "run: the stand-in game server did not start" >&2
    exit 1
  fi
  case " $lobby_args " in
    *" --server "*) ;;
    *) lobby_args="$lobby_args --server 127.0.0.1:$port" ;;
  esac
fi
if [ -x "$bin/zarn-lobby" ]; then
  # shellcheck disable=SC2086
  "$bin/zarn-lobby" $lobby_args &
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
