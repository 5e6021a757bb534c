#!/usr/bin/env bash
# Recordings opened on a real X server (on an X server of its own) with a window
# manager: `kullerfeld FILE FILE` shows a player window for each, named for
# its file, and ends when the last one closes; files dragged from another
# program and dropped on the game window each open a player beside it, the
# game's recording holds no pointer event of the drag or the drop, and
# closing the game closes those players and ends the recording with its
# closing check.
#
#   files_x11_test.sh PATH-TO-KULLERFELD PATH-TO-DRAG-SOURCE PATH-TO-KULLERFELD-REPLAY
set -u
program=$1
drag_source=$2
replay=$3
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

start_window_manager

shown_named() {  # the visible window of exactly this caption, if there is one
  local caption=$1 window
  for window in $(xdotool search --onlyvisible --name '^Kullerfeld' 2>/dev/null); do
    if [[ $(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null) == \
          "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ]]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
window_named() {  # the same, waited for
  wait_for "a window named \"$1\"" shown_named "$1"
}
none_named() { ! shown_named "$1" >/dev/null; }
closed_named() {  # no visible window of this caption, waited for
  wait_for "the window named \"$1\" to close" none_named "$1"
}
gone() { ! kill -0 "$1" 2>/dev/null; }
ended() {  # PID: the process is gone, waited for
  wait_for "process $1 to end" gone "$1"
}

has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
close_player() {  # Esc typed into the player, once it has the keyboard
  xdotool windowactivate --sync "$1" 2>/dev/null
  wait_for "the player to have the keyboard focus" has_focus "$1"
  xdotool key Escape
}

# --- A recording to open, made by the real program ----------------------
"$program" --record "$work/session.replay" &
pid=$!
window_of $pid >/dev/null
kill -TERM $pid
wait $pid
check "the program records a session" grep -q '^expect ' "$work/session.replay"
cp "$work/session.replay" "$work/zweite Sitzung ü.replay"
cp "$work/session.replay" "$work/-dash.replay"

# --- Several files on the command line ------------------------------------
(cd "$work" && exec "$program" -- session.replay "zweite Sitzung ü.replay" -dash.replay) &
pid=$!
first=$(window_named "Kullerfeld – session.replay")
check "kullerfeld FILE... shows the first file's player" test -n "$first"
check "and the second's, named with a space and an umlaut" test -n "$(window_named "Kullerfeld – zweite Sitzung ü.replay")"
check "and the third's, whose name starts with -" test -n "$(window_named "Kullerfeld – -dash.replay")"
for caption in "Kullerfeld – session.replay" "Kullerfeld – zweite Sitzung ü.replay"; do
  window=$(window_named "$caption")
  close_player "$window"
  closed_named "$caption"
done
sleep 1   # a while to end in, were it to
check "closing two of the players leaves the program running" kill -0 $pid
window=$(window_named "Kullerfeld – -dash.replay")
close_player "$window"
check "closing the last one ends it" ended $pid
wait $pid
check "with status 0" test $? -eq 0

# --- Files dropped on the game window -------------------------------------
"$program" --record "$work/game.replay" &
game=$!
game_window=$(window_of $game)
check "the game shows" test -n "$game_window"
xdotool windowmove --sync "$game_window" 0 0
# The pointer stays off the game until the drag brings it there.
xdotool mousemove 1000 750
"$drag_source" "$work/session.replay" "$work/zweite Sitzung ü.replay" >"$work/drag.out" &
source_pid=$!
source_window=$(window_of $source_pid '^drag source$')
xdotool windowmove --sync "$source_window" 800 550
sleep 0.5
xdotool mousemove --window "$source_window" 60 60 mousedown 1
sleep 0.5
for xy in "700 500" "500 400" "300 300" "200 200" "150 150"; do xdotool mousemove $xy; sleep 0.2; done
xdotool mouseup 1
wait_for "the drag source to say how the drop went" test -s "$work/drag.out"
check "the drop took the dragged files" grep -qx taken "$work/drag.out"
first=$(window_named "Kullerfeld – session.replay")
check "a player window shows the first file dropped" test -n "$first"
left_of() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p'; }
game_right=$(( $(left_of "$game_window") + $(xwininfo -id "$game_window" | sed -n 's/.*Width: *//p') ))
check "beside the game, to its right ($(left_of "$first") >= $game_right)" test "$(left_of "$first")" -ge "$game_right"
check "and another the second" test -n "$(window_named "Kullerfeld – zweite Sitzung ü.replay")"
check "the game is still there" bash -c "xdotool getwindowname $game_window >/dev/null"
kill $source_pid
kill -TERM $game
check "closing the game ends the program" ended $game
wait $game
check "with status 0" test $? -eq 0
check "and closes the players it opened" bash -c "! xdotool search --name '^Kullerfeld – ' >/dev/null 2>&1"
check "the game's recording ends with its closing check" bash -c "tail -n 1 '$work/game.replay' | grep -q '^expect '"
pointer_lines=$(grep -cE '^(move|down|up|dblclick)( |$)' "$work/game.replay")
check "and holds no pointer event ($pointer_lines)" test "$pointer_lines" -eq 0
check "kullerfeld-replay plays it back to its check" "$replay" "$work/game.replay"

summary
