#!/usr/bin/env bash
# --take-over on the real program on a real X server (an X server of its
# own, with a window manager): the live game's --record file starts with
# the recording's own lines up to the point taken over, a button held
# there is let go first, and closed by SIGTERM the file replays with
# status 0. Taken over at a time during a drag, and at the end.
#
#   take_over_x11_test.sh PATH-TO-KULLERFELD PATH-TO-KULLERFELD-REPLAY
set -u
program=$1
replay=$2
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

start_window_manager

heading='# Kullerfeld session; replay with: kullerfeld-replay FILE'
# Hind3 dragged from 1.0 s to 1.2 s, then the slider; 3 s in all.
printf '%s\n' "$heading" 'window 8310 7290 8430 7800' 'tick 800' 'move 3600 3300 0 0' 'tick 200' \
  'down 3600 3300 1 0' 'tick 100' 'move 4200 3600 1 0' 'tick 100' 'up 4200 3600 1 0' 'tick 800' 'slider 40' \
  'tick 1000' >"$work/session.replay"

# take_over NAME PREFIX FIRST-EVENT [--at SECONDS]: the live file starts
# with the lines PREFIX, then (after a `set Window` for the window's sizes
# as the window manager framed it, where they differ) a line FIRST-EVENT
# (a regular expression).
take_over() {
  local name=$1 first=$3
  printf '%s' "$2" >"$work/$name.prefix"
  local lines
  lines=$(wc -l <"$work/$name.prefix")
  shift 3
  local file=$work/$name.replay
  "$program" --take-over "$work/session.replay" "$@" --record "$file" &
  local pid=$!
  local id
  id=$(window_of $pid)
  check "$name: the game window shows" test -n "$id"
  # Handed on at least once a second: the prefix and the first event.
  has_first() { grep -v '^set Window ' "$file" | sed -n "$((lines + 1))p" | grep -qx -- "$1"; }
  wait_for "$name: the live recording to hold the prefix and '$first'" has_first "$first"
  kill -TERM $pid
  wait $pid
  check "$name: SIGTERM ends the program with status 0" test $? -eq 0
  check "$name: the recording starts with the session's lines up to the point taken over" \
    cmp -s "$work/$name.prefix" <(head -n "$lines" "$file")
  check "$name: then goes on with '$first'" has_first "$first"
  check "$name: and ends with a check of the whole state" \
    bash -c "tail -n 1 '$file' | grep -q '^expect {\"ClientWidth\":'"
  "$replay" "$file" >/dev/null 2>"$work/replay.err"
  local status=$?
  check "$name: it replays with status 0 $(head -c 300 "$work/replay.err")" test $status -eq 0
  if [[ $failed -gt 0 ]]; then echo "--- $name:"; head -c 3000 "$file"; fi
}

# At 1.15 s the button is held: the prefix cuts the tick at 50, and the
# first event is the button let go where the pointer was.
take_over during-the-drag "$(head -n 8 "$work/session.replay")"$'\ntick 50\n' 'up 4200 3600 1 0' --at 1.15
# At the end (no --at) nothing is held: the first event is the window's
# own resize, at the recorded client size.
take_over at-the-end "$(cat "$work/session.replay")"$'\n' 'window 8310 7290 [0-9]* [0-9]*'
summary
