#!/usr/bin/env bash
# Recording the real program on a real X server (on an X server of its own): a
# session driven from outside by xdotool is closed with SIGTERM and must
# replay with status 0, holding exactly the events sent; a session killed
# with SIGKILL while a button is held must end with a whole line, hold the
# ticks it had written before the kill, and replay with status 0.
#
#   record_x11_test.sh PATH-TO-KULLERFELD PATH-TO-KULLERFELD-REPLAY [PATH-TO-KULLERFELD-REPLAY.JS]
#
# With the third argument both recordings are also replayed by the
# WebAssembly replay tool under Node.js.
set -u
program=$1
replay=$2
web_replay=${3:-}
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

start_window_manager

replays() {  # FILE replays with status 0, natively and (when given) in WebAssembly
  local status
  "$replay" "$1" >/dev/null 2>"$work/replay.err"
  status=$?
  check "the recording replays with status 0 $(head -c 300 "$work/replay.err")" test $status -eq 0
  if [[ -n $web_replay ]]; then
    node "$web_replay" "$1" >/dev/null 2>"$work/replay.err"
    status=$?
    check "the WebAssembly replay tool replays it with status 0 $(head -c 300 "$work/replay.err")" test $status -eq 0
  fi
}

# --- A whole session, closed with SIGTERM -------------------------------
"$program" --record "$work/session.replay" &
pid=$!
id=$(window_of $pid)
check "the window shows" test -n "$id"
xdotool windowactivate --sync "$id"
sleep 0.5
at() { xdotool mousemove --window "$id" "$1" "$2"; sleep 0.05; }
sent=()
press() { at "$1" "$2"; xdotool mousedown "$3"; sent+=("down $(($1 * 15)) $(($2 * 15)) $4 0"); sleep 0.05; }
release() { at "$1" "$2"; xdotool mouseup "$3"; sent+=("up $(($1 * 15)) $(($2 * 15)) $4 0"); sleep 0.05; }

# Drag Hind3 with the left button.
press 240 220 1 1; at 280 240; at 330 260; release 360 280 1 1
# Resize Hind1 by its bottom edge, then by its bottom-right corner.
press 400 257 1 1; at 405 280; release 410 300 1 1
press 473 300 1 1; at 490 310; release 500 320 1 1
# Drag Hind2 with the right button (button code 2).
press 270 100 3 2; at 240 120; release 200 150 3 2
# A double-click puts the ball at the pointer.
at 100 100
xdotool click --repeat 2 --delay 60 1
sent+=("down 1500 1500 1 0" "up 1500 1500 1 0" "dblclick" "up 1500 1500 1 0")
sleep 0.3
# The slider by its keys (it has the focus).
for key in Right Page_Up End Home; do xdotool key "$key"; sleep 0.1; done
sent+=("slider 11" "slider 16" "slider 100" "slider 0")
# Window resizes, a minimise and a restore. The recording is written as
# the program runs, at least once a second: each resize is in it before
# the next, so that neither hides the other.
file=$work/session.replay
xdotool windowsize --sync "$id" 400 300
wait_for "the live recording to hold the resize to 400 x 300" grep -q '^window 6000 4500 ' "$file"
xdotool windowsize --sync "$id" 640 520; sleep 0.3
xdotool windowminimize --sync "$id"; sleep 1.5   # a while minimised
xdotool windowactivate --sync "$id"
# SIGTERM once the program has seen the last of what is looked for below.
seen_last() { grep -qx 'slider 0' "$file" && grep -q '^window 9600 7800 ' "$file"; }
wait_for "the live recording to hold the last slider value and the resize to 640 x 520" seen_last

kill -TERM $pid
wait $pid
check "SIGTERM ends the program with status 0" test $? -eq 0
check "the recording ends with a check of the whole state" \
  bash -c "tail -n 1 '$file' | grep -q '^expect {\"ClientWidth\":'"
replays "$file"
mapfile -t recorded < <(grep -E '^(down |up |dblclick$|slider )' "$file")
check "it holds exactly the presses, releases, double-click and slider values sent" \
  test "$(printf '%s\n' "${recorded[@]}")" = "$(printf '%s\n' "${sent[@]}")"
check "it holds nothing a recording does not hold" \
  bash -c "! grep -v -E '^(#.*|window( [^ ]+){4}|tick [0-9]+|(down|move|up)( [^ ]+){4}|dblclick|slider [0-9]+|set Window( [^ ]+){4}|expect \{.*\})$' '$file'"
check "the resizes are window lines with all four sizes" \
  bash -c "grep -q '^window 6000 4500 ' '$file' && grep -q '^window 9600 7800 ' '$file'"
if [[ $failed -gt 0 ]]; then echo "--- the recording:"; head -c 4000 "$file"; fi

# --- Killed with SIGKILL while a button is held ---------------------------
ticks_in() {  # the ticks a recording holds, one a millisecond
  awk '$1 == "tick" {n += $2} END {print n + 0}' "$1"
}
file=$work/killed.replay
started=$(date +%s%N)
"$program" --record "$file" &
pid=$!
id=$(window_of $pid)
xdotool mousemove --window "$id" 240 220 mousedown 1
sleep 0.5
xdotool mousemove --window "$id" 260 230
# Killed once the recording, handed on at least once a second, holds the
# press and a second and a half with the button held.
held_a_while() { grep -q '^down 3600 3300 1 0$' "$file" && (($(ticks_in "$file") >= 1500)); }
wait_for "the live recording to hold the press and 1500 ticks" held_a_while
seen=$(ticks_in "$file")
killed=$(date +%s%N)
kill -KILL $pid
wait $pid 2>/dev/null
xdotool mouseup 1
check "the recording ends with a whole line" test "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n'
check "it holds the press" grep -q '^down 3600 3300 1 0$' "$file"
ticks=$(ticks_in "$file")
elapsed=$(( (killed - started) / 1000000 ))
check "it holds the ticks written before the kill, no more than the time run ($ticks ticks, $seen before the kill, $elapsed ms since the start)" \
  test "$ticks" -ge "$seen" -a "$ticks" -le "$elapsed"
replays "$file"

summary
