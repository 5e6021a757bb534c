#!/usr/bin/env bash
# Renders the window under a virtual X server at scale factors 1 and 2 into
# docs/screenshot-1x.png and docs/screenshot-2x.png, and the page from
# disk in headless Chromium into docs/screenshot-web.png.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
for scale in 1 2; do
  QT_SCALE_FACTOR=$scale xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
    build/kullerfeld & pid=$!
    sleep 2
    size=$((554 * $1))x$((486 * $1))
    import -window root -crop "$size+0+0" +repage "docs/screenshot-$1x.png"
    kill -TERM "$pid"
    wait "$pid"
  ' shot "$scale"
  echo "docs/screenshot-${scale}x.png"
done
node scripts/screenshot-web.mjs build/web/kullerfeld.html docs/screenshot-web.png
