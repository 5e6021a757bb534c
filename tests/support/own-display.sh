#!/usr/bin/env bash
# own-display.sh [--screen WxHxD] COMMAND [ARG...]: runs COMMAND on an X
# display of its own, an Xvfb screen of 1024 x 768 pixels at 24 bits unless
# --screen says otherwise, and ends that server after.
#
# The display's number is drawn at random from a wide range, and another
# drawn where a server holds it already. Tests started together then never
# share one (xvfb-run --auto-servernum guesses a free number from the lock
# files there are: started together, several guess alike, and after ten
# numbers taken it runs the command on a display that no server has), nor
# does a test get the number of a server that is still ending, whose
# socket could still take its first clients (Xvfb's own choice,
# -displayfd, takes the lowest number free, which is just such a one).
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
end_server() {
  [[ -n $xvfb ]] || return 0
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
}
trap 'end_server; rm -rf "$dir"' EXIT

# A server on display $display, once a client gets an answer from it (a
# first start on a loaded machine may take a while); false where another
# server holds the number, or this one gave no answer.
serve() {
  display=:$((1000 + (RANDOM * 32768 + RANDOM) % 50000))
  # -noreset: an X server starts afresh whenever its last client leaves,
  # and a client that comes meanwhile (a window manager starting as a
  # test's first look at the display ends) finds no display to open.
  Xvfb "$display" -screen 0 "$screen" -nolisten tcp -noreset 2>"$dir/log" &
  xvfb=$!
  for ((tenths = 0; tenths < 600; ++tenths)); do
    kill -0 "$xvfb" 2>/dev/null || break
    xdpyinfo -display "$display" >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null && return 0
    sleep 0.1
  done
  end_server
  return 1
}
for attempt in 1 2 3 4 5; do
  serve && break
  if ((attempt == 5)); then
    echo "own-display.sh: no Xvfb display in 5 attempts; the last said: $(tail -n 5 "$dir/log")" >&2
    exit 1
  fi
done
DISPLAY=$display "$@"
