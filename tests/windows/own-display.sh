#!/usr/bin/env bash
# own-display.sh COMMAND [ARG...]: runs COMMAND on an X display of its own,
# an Xvfb screen of 1024 x 768 pixels at 24 bits, and ends that server after.
#
# Xvfb picks the display number itself (-displayfd): the first whose lock it
# gets, so tests started together never share one. (xvfb-run
# --auto-servernum guesses a free number from the lock files there are;
# started together, several guess alike, and after ten numbers taken it
# runs the command on a display that no server has.)
set -uo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: own-display.sh COMMAND [ARG...]" >&2
  exit 2
fi
source "$(dirname "$0")/waits.sh"
dir=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# Xvfb writes the number once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
if ! wait_until 60 "Xvfb to take a display" grep -qx '[0-9][0-9]*' "$dir/display"; then
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=:$(cat "$dir/display") "$@"
