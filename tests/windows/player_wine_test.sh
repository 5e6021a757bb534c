#!/usr/bin/env bash
# The Windows player under Wine on a real X server (run under
# own-display.sh), with openbox as window manager: a session recorded by the
# Linux program (drags, resizes of Hind1, a double-click, slider keys, a
# window resize) played by the real kullerfeld.exe:
#   - --play FILE --at T --paused for several T: the bar shows T, and the
#     view equals the Win32 painter's whole paint of the state at T, pixel
#     for pixel above the recorded slider, the ball's smoothed edge and the
#     recorded pointer's picture aside;
#   - at the end the bar says "matches the recorded end", and with the
#     recording's closing check edited "differs from the recorded end in
#     the speed";
#   - minimised while playing, its threads wake at most 3 times a second;
#   - a missing file, a directory and a malformed script: status 2, the
#     replay tool's message on standard error, and no window;
#   - the recording as a FILE without --play, under a name with a space
#     and a letter outside ASCII, in the caption as it is;
#   - Ctrl+O in a player opens the recording chosen in a player of its own,
#     and the program ends with the last of them.
#   - T in a player opens a live game window beside it, and the program
#     ends with the last window of all, not with the player.
#
#   player_wine_test.sh WINDOWS-DIR KULLERFELD KULLERFELD-REPLAY
#
# WINDOWS-DIR holds kullerfeld.exe, kullerfeld-scene-at.exe,
# kullerfeld-window-texts.exe and kullerfeld-answer-dialog.exe; the other
# two are the Linux build's. Windows
# programs start through wine-run.sh in $WINEPREFIX.
# KULLERFELD_E2E_KEEP=DIR keeps what a failed run saw.
set -u
windir=$1
linux_program=$2
replay=$3
here=$(cd "$(dirname "$0")" && pwd)
exe=$windir/kullerfeld.exe
python=/usr/bin/python3  # Debian's, with numpy
work=$(mktemp -d)
wm=
started=()  # unix pids of the Wine programs this test started
source "$here/../qt/checks.sh"
source "$here/waits.sh"

cleanup() {
  local p
  if [[ $failed -gt 0 && -n ${KULLERFELD_E2E_KEEP:-} ]]; then
    mkdir -p "$KULLERFELD_E2E_KEEP" && cp "$work"/*.rgb "$work"/*.json "$work"/*.replay "$KULLERFELD_E2E_KEEP"/ 2>/dev/null
  fi
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

run_windows() { "$here/wine-run.sh" "$@"; }
winpath() { local p=${1//\//\\}; echo "Z:$p"; }  # Wine's drive Z: is the root
json() {  # json FILE KEY: one number of a one-line JSON object
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2" 2>/dev/null
}
at_most() {  # A B: both numbers, A <= B
  [[ $1 =~ ^-?[0-9]+(\.[0-9]+)?$ && $2 =~ ^-?[0-9]+(\.[0-9]+)?$ ]] && awk -v a="$1" -v b="$2" 'BEGIN {exit !(a <= b)}'
}
client_area() {  # ID: sets cx cy cw ch
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "cx=" $NF} /Absolute upper-left Y/ {print "cy=" $NF}
                                   /^  Width:/ {print "cw=" $NF} /^  Height:/ {print "ch=" $NF}')"
}
screenshot() {  # ID FILE: the client area's pixels as raw RGB
  client_area "$1"
  import -window root -crop "${cw}x${ch}+${cx}+${cy}" -depth 8 "rgb:$2"
}
# The Windows process a wine-run.sh started (its child: wine becomes the
# program in the same process), once it is there.
child_named() {  # WRAPPER-PID NAME
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    if grep -qaF "$2" "/proc/$child/cmdline" 2>/dev/null; then echo "$child"; return 0; fi
  done
  return 1
}
program_of() { wait_until 30 "the Wine process of $2" child_named "$1" "$2"; }
# The player window of process $pid as the window manager manages it
# (sets player): Wine may show a window unmanaged first and then make its
# X window anew.
player_managed() {
  player=$(xdotool search --onlyvisible --pid "$pid" --name '^Kullerfeld – ' 2>/dev/null | tail -n 1)
  [[ -n $player ]] && xprop -id "$player" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}
# Starts kullerfeld.exe ARGS... and waits up to 60 s for its player window:
# sets runner (the wrapper), pid and player. Status 1 when none shows.
start_player() {
  player=
  "$here/wine-run.sh" "$exe" "$@" >"$work/play.out" 2>&1 &  # not through a function: no shell between
  runner=$!
  pid=$(program_of $runner kullerfeld.exe) || return 1
  started+=("$pid")
  wait_until 60 "a player window of process $pid" player_managed
}
# What a player's window says: its caption and its controls' texts.
texts_of() {  # NAME FILE
  run_windows "$windir/kullerfeld-window-texts.exe" "Kullerfeld – $1" 30 2>/dev/null | tr -d '\r' >"$2"
}
# The player's window says TEXT (a line of texts_of's) by now: the time
# label's window text follows the time shown once that has settled.
says() {  # NAME FILE TEXT
  texts_of "$1" "$2" && grep -qxF "$3" "$2"
}
# The view on the screen equals the painter's scene at T (sets cw ch).
view_is_scene() {  # T
  player_managed && screenshot "$player" "$work/shot.$1.rgb" &&
    "$python" "$here/player_view_check.py" "$work/shot.$1.rgb" "$cw" "$ch" "$work/scene.$1.rgb" "$work/scene.$1.json"
}
# Presses a player's close button, on the right end of openbox's title
# bar. (A key sent to close it would leave its release to a window gone,
# and Wine would hold the key down for the programs that start after.)
press_close() {  # ID
  # On top first: another window of the program may cover its title bar.
  xdotool windowactivate --sync "$1" 2>/dev/null
  local frame fx fy fw depth
  frame=$(xwininfo -children -id "$1" | awk '/Parent window id/ {print $4}')
  # Up to the window manager's frame; a window already gone has none, and
  # the search ends rather than going on for ever.
  for ((depth = 0; depth < 8; depth++)); do
    [[ -n $frame ]] || break
    [[ $(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}') == \
       $(xwininfo -root | awk '/Window id/ {print $4}') ]] && break
    frame=$(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}')
  done
  [[ -n $frame ]] || return 1
  eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "fx=" $NF} /Absolute upper-left Y/ {print "fy=" $NF}
                                      /^  Width:/ {print "fw=" $NF}')"
  client_area "$1"
  xdotool mousemove $((fx + fw - (cy - fy) / 2 - 1)) $(((fy + cy) / 2)) click 1
}
# Closes a player by its close button; the program ends with its last window.
close_player() {  # ID RUNNER
  press_close "$1"
  ends_within "$2" 20
}

start_openbox

# --- A session recorded by the Linux program ----------------------------
QT_QPA_PLATFORM=xcb "$linux_program" --record "$work/session.replay" &
linux=$!
id=$(timeout 30 xdotool search --sync --onlyvisible --pid $linux --name '^Kullerfeld$' 2>/dev/null | head -n 1)
check "the Linux game shows" test -n "$id"
xdotool windowactivate --sync "$id"
wait_until 20 "the keyboard focus on the Linux window" focused "$id"
at() { xdotool mousemove --window "$id" "$1" "$2"; sleep 0.05; }
at 240 220; xdotool mousedown 1; at 280 240; at 330 260; xdotool mouseup 1; sleep 0.05   # drag Hind3
at 270 100; xdotool mousedown 3; at 250 115; at 200 150; xdotool mouseup 3; sleep 0.05   # Hind2, right button
at 400 257; xdotool mousedown 1; at 405 280; xdotool mouseup 1; sleep 0.05              # Hind1 by its bottom edge
at 100 100; xdotool click --repeat 2 --delay 60 1; sleep 0.3                           # the double-click
for key in Right Right Page_Up; do xdotool key "$key"; sleep 0.1; done                  # the slider's keys
xdotool windowsize --sync "$id" 500 400                                                  # a window resize
file=$work/session.replay
# Every event taken in before it ends, and half a second of play after the
# last, the resize, for a time to look at after it.
ticks_after_resize() {
  awk '/^window 7500 6000 / {seen = 1} seen && $1 == "tick" {n += $2} END {exit !(n >= 500)}' "$file"
}
wait_until 20 "the recording to hold half a second after the window resize" ticks_after_resize
kill -TERM $linux
ends_within $linux 20
check "the recording holds every kind of line and its closing check" \
  bash -c "grep -q '^down .* 2 0\$' '$file' && grep -q '^dblclick\$' '$file' && grep -q '^slider 17\$' '$file' &&
           grep -q '^window 7500 6000 ' '$file' && tail -n 1 '$file' | grep -q '^expect '"

# The times to look at: the start, in the middle of the first drag, just
# after the double-click (the ring shows), after the slider keys, after the
# window resize, and the end.
read -r -a times < <("$python" - "$file" <<'PY'
import sys
t, events, held = 0, [], 0
for line in open(sys.argv[1]):
    words = line.split()
    if not words or words[0].startswith("#"):
        continue
    if words[0] == "tick":
        t += int(words[1]) if len(words) > 1 else 1
    else:
        events.append((t, words))
first = lambda kind: next(time for time, w in events if w[0] == kind)
last = lambda kind: [time for time, w in events if w[0] == kind][-1]
down = first("down")
up = next(time for time, w in events if w[0] == "up" and time >= down)
print(0, (down + up) // 2, first("dblclick") + 50, last("slider") + 20, last("window") + 30, t)
PY
)
check "six times to look at (${times[*]:-none})" test ${#times[@]} -eq 6
duration=${times[5]:-0}
ms_text() { "$python" -c 'import sys; t = int(sys.argv[1]); print(f"{t // 60000}:{t // 1000 % 60:02d}.{t % 1000:03d}")' "$1"; }

# --- Paused at each time: the bar's time and the view's pixels ----------
for t in "${times[@]}"; do
  if start_player --play "$(winpath "$file")" --at "$(awk -v t="$t" 'BEGIN {printf "%.3f", t / 1000}')" --paused; then
    run_windows "$windir/kullerfeld-scene-at.exe" "$(winpath "$file")" "$t" "$(winpath "$work/scene.$t.rgb")" \
      >"$work/scene.$t.json" 2>"$work/scene.err"
    wanted="$(ms_text "$t") / $(ms_text "$duration")"
    check "at $t ms the bar shows \"$wanted\"" \
      wait_until 20 "the bar to show it" says session.replay "$work/texts.$t" "Static	$wanted"
    check "at $t ms the view is the painter's scene of that state" \
      wait_until 20 "the view to show it" view_is_scene "$t"
    close_player "$player" $runner
    check "its close button ends the program with status 0 (got $?)" test $? -eq 0
  else
    check "a player window shows for --at $t ($(head -c 300 "$work/play.out"))" false
    xdotool search --name Kullerfeld 2>/dev/null | while read -r w; do echo "  window $w: $(xdotool getwindowname "$w" 2>&1)"; done
    kill $runner 2>/dev/null
  fi
done
check "at the start the bar says the closing check matches" grep -qxF "Static	matches the recorded end" "$work/texts.0"
check "and its caption is \"Kullerfeld – session.replay\"" grep -qxF "caption	Kullerfeld – session.replay" "$work/texts.0"

# --- The closing check edited -------------------------------------------
sed -E 's/^(expect .*"SpeedX":)(-?[0-9]+)/\1999/' "$file" >"$work/edited.replay"
if start_player --play "$(winpath "$work/edited.replay")" --at 100000 --paused; then
  wait_until 20 "the bar to say it differs in the speed" says edited.replay "$work/texts.edited" \
    "Static	differs from the recorded end in the speed"
  check "with SpeedX edited the bar says it differs in the speed ($(grep -v '^caption' "$work/texts.edited" | tr '\n\t' '; '))" \
    grep -qxF "Static	differs from the recorded end in the speed" "$work/texts.edited"
  close_player "$player" $runner
else
  check "a player shows the edited recording" false
fi

# --- Minimised while playing --------------------------------------------
if start_player --play "$(winpath "$file")" --speed 0.25; then
  xdotool windowminimize --sync "$player"
  wait_until 20 "its threads to settle after the minimise" minimised_quiet "$pid"
  "$python" "$here/e2e_wakeups.py" "$pid" 3 >"$work/minimised.json"
  check "minimised while playing, its threads wake at most 3 times a second: $(cat "$work/minimised.json")" \
    at_most "$(json "$work/minimised.json" wakeups_per_s)" 3
  # A minimised window may never report itself active: bounded, so that
  # closing it below still runs.
  timeout 10 xdotool windowactivate --sync "$player" 2>/dev/null
  wait_until 20 "the player shown again" shown "$player"
  close_player "$player" $runner
else
  check "a player shows to minimise" false
fi

# --- The recording as a FILE, named with a space and a ü -----------------
mkdir -p "$work/a folder"
named="$work/a folder/Sitzung ü.replay"
cp "$file" "$named"
if start_player --at 100000 --paused "$(winpath "$named")"; then
  wait_until 20 "the bar to show the end" \
    says "Sitzung ü.replay" "$work/texts.named" "Static	$(ms_text "$duration") / $(ms_text "$duration")"
  check "kullerfeld.exe FILE plays it, captioned with its name as it is" \
    grep -qxF "caption	Kullerfeld – Sitzung ü.replay" "$work/texts.named"
  check "at the end, as with --play: $(ms_text "$duration") and \"matches\"" \
    bash -c "grep -qxF 'Static	$(ms_text "$duration") / $(ms_text "$duration")' '$work/texts.named' &&
             grep -qxF 'Static	matches the recorded end' '$work/texts.named'"
  close_player "$player" $runner
  check "its close button ends it with status 0 (got $?)" test $? -eq 0
else
  check "a player shows for \"Sitzung ü.replay\" ($(head -c 300 "$work/play.out"))" false
fi

# Closes the window FIRST (a player): the program goes on while LAST is
# open, NAMED in the words checked, and closing LAST ends it with status 0.
close_first_then_last() {
  local first=$1 last=$2 named=$3 status
  press_close "$first"
  wait_until 20 "the first player to close" bash -c "! xwininfo -id $first >/dev/null 2>&1"
  # Nothing to wait for but a stretch in which the program would have ended.
  ends_within $runner 2
  status=$?
  check "with the first player closed the program goes on with $named (got $status)" test $status -eq 124
  if [[ -n $last ]]; then
    close_player "$last" $runner
    status=$?
    check "closing $named ends it with status 0 (got $status)" test $status -eq 0
  fi
}

# --- Ctrl+O in a player: the chosen recording beside it -----------------
# It opens as a drop on the game would, in a player of its own; the program
# ends with the last of its players, not with the first it showed.
cp "$file" "$work/other.replay"
other_managed() {
  other=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kullerfeld – other\.replay$' 2>/dev/null | tail -n 1)
  [[ -n $other ]] && xprop -id "$other" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}
if start_player --paused "$(winpath "$named")"; then
  first=$player
  xdotool windowactivate --sync "$first"
  wait_until 20 "the keyboard focus on the player" focused "$first"
  xdotool key ctrl+o
  run_windows "$windir/kullerfeld-answer-dialog.exe" "Open recordings" "$(winpath "$work/other.replay")" 30 \
    >/dev/null 2>"$work/answer.err"
  status=$?
  check "Ctrl+O in a player shows the open dialog $(head -c 200 "$work/answer.err")" test $status -eq 0
  other=
  wait_until 30 "a player of the chosen recording" other_managed
  check "the chosen recording opens in a player of its own" test -n "$other"
  close_first_then_last "$first" "$other" "the last player"
else
  check "a player shows for \"Sitzung ü.replay\" ($(head -c 300 "$work/play.out"))" false
fi

# --- T in a player: a live game -----------------------------------------
# The game goes on from the point shown; the program ends with its last
# window, the game, not with the player it came from.
game_managed() {
  game=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kullerfeld$' 2>/dev/null | tail -n 1)
  [[ -n $game ]] && xprop -id "$game" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}
if start_player --paused --at 2 "$(winpath "$named")"; then
  first=$player
  xdotool windowactivate --sync "$first"
  wait_until 20 "the keyboard focus on the player" focused "$first"
  xdotool key t
  game=
  wait_until 30 "a live game window" game_managed
  check "T in a player opens a live game window" test -n "$game"
  check "and the player stays open" xwininfo -id "$first"
  close_first_then_last "$first" "$game" "the game"
else
  check "a player shows for \"Sitzung ü.replay\" ($(head -c 300 "$work/play.out"))" false
fi

# --- Files that do not play: refused before any window ------------------
mkdir "$work/folder"
printf 'tick 10\nmove 1 2 3\n' >"$work/malformed.replay"
watch_maps "$work/xev.log"
for bad in "$work/missing.replay" "$work/folder" "$work/malformed.replay"; do
  for form in --play FILE; do
    if [[ $form == --play ]]; then
      run_windows "$exe" --play "$(winpath "$bad")" >"$work/out" 2>"$work/err"
    else
      run_windows "$exe" "$(winpath "$bad")" >"$work/out" 2>"$work/err"
    fi
    status=$?
    check "$form $(basename "$bad"): status 2 ($status), a message naming it ($(head -c 120 "$work/err" | tr -d '\r'))" \
      bash -c "[[ $status -eq 2 && ! -s '$work/out' ]] && grep -qF 'kullerfeld: cannot ' '$work/err' && grep -qF '\"$(winpath "$bad")\"' '$work/err'"
  done
done
# The malformed script: what the Linux replay tool says of its line, said of the file.
"$replay" "$work/malformed.replay" >/dev/null 2>"$work/linux.err"
printf 'kullerfeld: cannot play "%s": %s\n' "$(winpath "$work/malformed.replay")" \
  "$(sed 's/^kullerfeld-replay: //' "$work/linux.err")" >"$work/want.err"
check "the malformed script's line is the Linux replay tool's, byte for byte" \
  bash -c "grep -q 'line 2' '$work/linux.err' && cmp -s '$work/want.err' <(tr -d '\r' <'$work/err')"
maps_so_far "$work/xev.log"
kill $xev
check "no window showed for any of them ($(grep -c '^MapNotify' "$work/xev.log") mapped)" \
  bash -c "! grep -q '^MapNotify' '$work/xev.log'"

summary
