#!/usr/bin/env bash
# own-display.sh [--screen WxHxD] COMMAND [ARG...]: runs COMMAND on an X
# display of its own, an Xvfb screen of 1024 x 768 pixels at 24 bits unless
# --screen says otherwise, and ends that server after.
#
# Xvfb picks the display number itself (-displayfd): the first whose lock it
# gets, so tests started together never share one. (xvfb-run
# --auto-servernum guesses a free number from the lock files there are;
# started together, several guess alike, and after ten numbers taken it
# runs the command on a display that no server has.)
set -uo pipefail
screen=1024x768x24
if [[ ${1:-} == --screen ]]; then
  screen=$2
  shift 2
fi
if [[ $# -eq 0 ]]; then
  echo "usage: own-display.sh [--screen WxHxD] COMMAND [ARG...]" >&2
  exit 2
fi
dir=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# Xvfb writes the number once it takes connections; a first start on a
# loaded machine may take a while.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
for ((tenths = 0; ; ++tenths)); do
  grep -qx '[0-9][0-9]*' "$dir/display" && break
  if ((tenths >= 600)) || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "own-display.sh: Xvfb took no display within 60 s" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display") "$@"
