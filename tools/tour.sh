#!/usr/bin/env bash
# The screen tour: plays scripted sessions of the program in a real window on a private Xvfb
# display and saves one PNG per screen the player meets into OUTDIR (with screens.json), then
# checks each picture against the regions its scripts put on the screen.
#   tools/tour.sh BUILD OUTDIR
# TOUR_SLOWNESS=N multiplies every wait's bound (a slow or loaded machine, the sanitizers);
# TOUR_KEEP=1 keeps each session's folder (server log, program output) in /tmp.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: tools/tour.sh BUILD OUTDIR" >&2
  exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "tour: $tool is missing (tools/setup.sh installs it)" >&2
    exit 1
  fi
done
python3 "$here/tour/tour.py" --source "$here/.." --build "$1" --out "$2"
python3 "$here/tour/tourcheck.py" --build "$1" --out "$2"
