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

# A server on a display of its own, its number in $display once it answers
# a client. Xvfb writes the number once it takes connections (a first start
# on a loaded machine may take a while); a server that then does not answer
# (seen once with many servers starting and ending together) is given up
# for another.
serve() {
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
  xvfb=$!
  for ((tenths = 0; tenths < 600; ++tenths)); do
    if grep -sqx '[0-9][0-9]*' "$dir/display"; then
      display=:$(cat "$dir/display")
      for ((tries = 0; tries < 50; ++tries)); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      break
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
  return 1
}
for attempt in 1 2 3; do
  serve && break
  echo "own-display.sh: Xvfb (attempt $attempt) gave no display that answers: $(tail -n 5 "$dir/log")" >&2
  ((attempt == 3)) && exit 1
done
DISPLAY=$display "$@"
