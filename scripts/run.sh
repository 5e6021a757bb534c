#!/usr/bin/env bash
# Starts Kullerfeld. Without a display it runs the program for a few seconds
# under a virtual X server and leaves a screenshot in build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/kullerfeld

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY unset): running Kullerfeld for 4 seconds under Xvfb; screenshot in build/screenshot.png"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" bash -c '
  "$1" & pid=$!
  sleep 4
  import -window root -crop 554x486+0+0 +repage "$2"
  kill -TERM "$pid"
  wait "$pid"
' run "$program" build/screenshot.png
