#!/usr/bin/env bash
# Ctrl+S and Ctrl+O in the real program on a real X server (on an X server of
# its own) with a window manager, typed by xdotool: Ctrl+S in the game asks
# where to save, a path typed into the dialog and Enter save the session so
# far there, and it replays with status 0; Enter alone saves it under the
# name offered, in the documents folder; Ctrl+O asks which recordings to
# open, and the one typed opens in a player named for it, from the game and
# from a player of `kullerfeld FILE`.
#
#   save_x11_test.sh PATH-TO-KULLERFELD PATH-TO-KULLERFELD-REPLAY
set -u
program=$1
replay=$2
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; kill $game 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

start_window_manager

# A home of the test's own, whose documents folder the save is offered in.
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME/Documents"

has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
# The conditions of a search all hold (xdotool takes any one by default).
shown_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 | grep .; }
named_of() {  # PID NAME: its visible window of that name, waited for
  wait_for "a window of process $1 named $2" shown_of "$1" "$2"
}
dialog_of() {  # PID TITLE: its dialog of that title, with the keyboard, waited for
  local dialog
  dialog=$(named_of "$1" "^$2\$") || return 1
  wait_for "the dialog \"$2\" to have the keyboard focus" has_focus "$dialog" || return 1
  echo "$dialog"
}
no_dialog() { ! shown_of "$1" "^$2\$" >/dev/null; }
replays() {  # FILE: kullerfeld-replay plays it to its check with status 0
  "$replay" "$1" >/dev/null 2>"$work/replay.err"
}
offered() { ls "$HOME/Documents" | grep -E '^kullerfeld-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.replay$'; }

"$program" &
game=$!
game_window=$(window_of $game)
check "the game shows" test -n "$game_window"
xdotool windowactivate --sync "$game_window"
wait_for "the game to have the keyboard focus" has_focus "$game_window"

# --- Ctrl+S, a path typed ---------------------------------------------------
xdotool key ctrl+s
dialog=$(dialog_of $game "Save the session")
check "Ctrl+S asks where to save" test -n "$dialog"
xdotool type --delay 20 "$work/typed.replay"
xdotool key Return
wait_for "the save dialog to close" no_dialog $game "Save the session"
wait_for "the session to be saved where typed" test -s "$work/typed.replay"
check "the save ends with the check of the state" bash -c "tail -n 1 '$work/typed.replay' | grep -q '^expect {'"
check "and replays with status 0 $(replays "$work/typed.replay"; head -c 300 "$work/replay.err")" \
  replays "$work/typed.replay"
check "the game goes on" kill -0 $game

# --- Ctrl+S, the name offered -------------------------------------------------
xdotool windowactivate --sync "$game_window"
wait_for "the game to have the keyboard focus again" has_focus "$game_window"
xdotool key ctrl+s
dialog=$(dialog_of $game "Save the session")
check "Ctrl+S asks again" test -n "$dialog"
xdotool key Return
wait_for "a save under the name offered in the documents folder" offered
name=$(offered)
check "the later save ($name) replays with status 0 $(replays "$HOME/Documents/$name"; head -c 300 "$work/replay.err")" \
  replays "$HOME/Documents/$name"
check "and is the longer one" test "$(wc -l <"$HOME/Documents/$name")" -gt "$(wc -l <"$work/typed.replay")"

# --- Ctrl+O --------------------------------------------------------------------
xdotool windowactivate --sync "$game_window"
wait_for "the game to have the keyboard focus once more" has_focus "$game_window"
xdotool key ctrl+o
dialog=$(dialog_of $game "Open recordings")
check "Ctrl+O asks which recordings to open" test -n "$dialog"
xdotool type --delay 20 "$work/typed.replay"
xdotool key Return
player=$(named_of $game '^Kullerfeld – typed\.replay$')
check "the one typed opens in a player named for it" test -n "$player"

kill -TERM $game
wait $game
check "SIGTERM ends the program with status 0" test $? -eq 0

# --- Ctrl+O in a player of kullerfeld FILE -------------------------------------
"$program" "$work/typed.replay" &
game=$!
player=$(named_of $game '^Kullerfeld – typed\.replay$')
check "kullerfeld FILE shows its player" test -n "$player"
xdotool windowactivate --sync "$player"
wait_for "the player to have the keyboard focus" has_focus "$player"
xdotool key ctrl+o
dialog=$(dialog_of $game "Open recordings")
check "Ctrl+O in it asks which recordings to open" test -n "$dialog"
xdotool type --delay 20 "$HOME/Documents/$name"
xdotool key Return
check "the one typed opens in a player of its own" test -n "$(named_of $game "^Kullerfeld – ${name//./\\.}\$")"
kill -TERM $game
wait $game
check "SIGTERM ends it with status 0" test $? -eq 0
game=
summary
