#!/usr/bin/env bash
# The Windows program under Wine on a real X server (run under
# own-display.sh), with openbox as window manager, driven from outside by
# xdotool and read back from the server's pixels:
#   - the command line: --help, --version, and the refused ones (status 2,
#     the message on standard error, no window);
#   - one recorded session: caption and client size, the start layout
#     against the desktop's painting of the same state, drags, a release
#     that pulls an obstacle back above the slider, resizes of Hind1, a
#     double-click, slider keys, a window resize that moves the slider,
#     minimised wake-ups, and the close button; the recording replays
#     through the Linux replay tool;
#   - a Linux recording through the Windows replay tool;
#   - without --record, Ctrl+S saves the session so far through the save
#     dialog, and the file replays through the Linux replay tool;
#   - --take-over with --at and --record: a game window at the recorded
#     client size, whose recording starts with the recording's lines up to
#     there, lets a held button go, and replays through the Linux replay
#     tool once the window is closed;
#   - the window probe minimised: no paint, at most 3 wake-ups a second;
#   - at 144 DPI (a Wine prefix of its own): the recorded client size in
#     twips agrees with the client's pixels at 10 twips a pixel, and the
#     start layout with the desktop's painting at 1.5 device pixels a pixel.
#
#   window_wine_test.sh WINDOWS-DIR KULLERFELD KULLERFELD-REPLAY KULLERFELD-DESKTOP-SCENE
#
# WINDOWS-DIR holds kullerfeld.exe, kullerfeld-replay.exe,
# kullerfeld-window-probe.exe and kullerfeld-answer-dialog.exe; the other
# three are the Linux build's.
# Windows programs start through wine-run.sh in the Wine prefix
# $WINEPREFIX (without one, a prefix of this run's own is made first).
# KULLERFELD_E2E_KEEP=DIR keeps what a failed run saw.
set -u
windir=$1
linux_program=$2
replay=$3
scene=$4
here=$(cd "$(dirname "$0")" && pwd)
exe=$windir/kullerfeld.exe
python=/usr/bin/python3  # Debian's, with numpy
work=$(mktemp -d)
wm=
dpi_prefix=$work/prefix-144dpi
started=()  # unix pids of the Wine programs this test started
# The start layout is compared with the desktop's painting pixel for pixel:
# the game windows start without the first-start hint over it (the
# window's own tests show the hint).
export KULLERFELD_NO_FIRST_HINT=1
source "$here/waits.sh"

cleanup() {
  local p
  # KULLERFELD_E2E_KEEP=DIR keeps the screenshots (raw RGB) and recordings
  # of a failed run.
  if [[ $failed -gt 0 && -n ${KULLERFELD_E2E_KEEP:-} ]]; then
    mkdir -p "$KULLERFELD_E2E_KEEP" && cp "$work"/*.rgb "$work"/*.replay "$KULLERFELD_E2E_KEEP"/ 2>/dev/null
  fi
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  [[ -d $dpi_prefix ]] && WINEPREFIX=$dpi_prefix wineserver -k 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
json() {  # json FILE KEY: one number of a one-line JSON object
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2" 2>/dev/null
}
number='^-?[0-9]+(\.[0-9]+)?$'
at_most() {  # A B: both numbers, A <= B
  [[ $1 =~ $number && $2 =~ $number ]] && awk -v a="$1" -v b="$2" 'BEGIN {exit !(a <= b)}'
}

if [[ -z ${WINEPREFIX:-} ]]; then
  export WINEPREFIX=$work/prefix
  "$here/wine-prefix.sh" "$WINEPREFIX" >/dev/null || exit 1
fi
run_windows() { "$here/wine-run.sh" "$@"; }
winpath() { local p=${1//\//\\}; echo "Z:$p"; }  # Wine's drive Z: is the root

start_openbox

# The visible window captioned exactly "Kullerfeld" whose Wine window class
# is CLASS (the program's file name), as the window manager manages it (Wine
# may show a window unmanaged first and then make its X window anew),
# waiting up to 60 s for it: a Wine start in a prefix of its own first
# starts that prefix's server.
managed_window_of() {  # CLASS
  local id
  for id in $(xdotool search --onlyvisible --name '^Kullerfeld$' 2>/dev/null); do
    if xprop -id "$id" WM_CLASS 2>/dev/null | grep -qiF "\"$1\"" &&
       xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
window_of() { wait_until 60 "a window of $1 captioned \"Kullerfeld\"" managed_window_of "$1"; }
# The client area on the screen: Wine gives a managed window's client area
# an X window of its own, the window manager's frame around it.
client_area() {  # ID: sets cx cy cw ch
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "cx=" $NF} /Absolute upper-left Y/ {print "cy=" $NF}
                                   /^  Width:/ {print "cw=" $NF} /^  Height:/ {print "ch=" $NF}')"
}
screenshot() {  # ID FILE: the client area's pixels as raw RGB
  client_area "$1"
  import -window root -crop "${cw}x${ch}+${cx}+${cy}" -depth 8 "rgb:$2"
}
# The client area has painted: the ball's fill above the slider, and the
# slider's own window drawn along the bottom (sets cw ch).
painted() {  # ID FILE [RATIO]
  screenshot "$1" "$2" && "$python" "$here/e2e_scene.py" painted "$2" "$cw" "$ch" ${3:+"$3"}
}
# The recording as written by now (handed over at least once a second)
# holds as many presses, releases, double-clicks and slider values as were
# sent: the program has taken in the last event sent.
recorded_all_sent() {
  [[ $(grep -cE '^(down |up |dblclick$|slider )' "$file" 2>/dev/null) -ge ${#sent[@]} ]]
}

# --- The command line ---------------------------------------------------
# Status, stream and message as on Linux (tests/command_line/command_line_test.sh),
# nothing on the other stream;
# a refused command line shows no window (no top-level window is mapped
# on the server meanwhile).
watch_maps "$work/xev.log"
echo "old" >"$work/old.replay"
while IFS='|' read -r status stream text args; do
  eval "set -- $args"
  run_windows "$exe" "$@" >"$work/out" 2>"$work/err"
  got=$?
  where=$work/$stream other=$work/err
  [[ $stream == err ]] && other=$work/out
  if [[ $got -eq $status ]] && grep -qF -- "$text" "$where" && [[ ! -s $other ]]; then
    echo "ok: kullerfeld.exe $args -> $status"; passed=$((passed + 1))
  else
    echo "FAILED: kullerfeld.exe $args -> $got (wanted $status with \"$text\" on std$stream)"
    sed 's/^/  out: /' "$work/out"; sed 's/^/  err: /' "$work/err"
    failed=$((failed + 1))
  fi
done <<EOF
0|out|Usage: kullerfeld [options]|--help
0|out|kullerfeld 0.1.0|--version
2|err|Unknown option 'bogus'|--bogus
2|err|kullerfeld: cannot open "session.replay"|session.replay
2|err|Missing value after '--record'|--record
2|err|cannot create the recording "$(winpath "$work/no/such/folder/x.replay")"|--record '$(winpath "$work/no/such/folder/x.replay")'
2|err|cannot create the recording "$(winpath "$work")": Is a directory|--record '$(winpath "$work")'
2|err|--record cannot go with a recording to play|--record '$(winpath "$work/old.replay")' extra
EOF
check "a refused command line leaves an existing FILE alone" test "$(cat "$work/old.replay")" = old
maps_so_far "$work/xev.log"
kill $xev
check "no window showed for any of them ($(grep -c '^MapNotify' "$work/xev.log") mapped)" \
  bash -c "! grep -q '^MapNotify' '$work/xev.log'"

# The window's close button, on the right end of openbox's title bar.
close_button() {  # ID
  local frame fx fy fw
  frame=$(xwininfo -children -id "$1" | awk '/Parent window id/ {print $4}')
  while [[ $(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}') != \
           $(xwininfo -root | awk '/Window id/ {print $4}') ]]; do
    frame=$(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}')
  done
  eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "fx=" $NF} /Absolute upper-left Y/ {print "fy=" $NF}
                                      /^  Width:/ {print "fw=" $NF}')"
  client_area "$1"
  xdotool mousemove $((fx + fw - (cy - fy) / 2 - 1)) $(((fy + cy) / 2)) click 1
}

# --- A recorded session -------------------------------------------------
file=$work/session.replay
run_windows "$exe" --record "$(winpath "$file")" >"$work/session.out" 2>&1 &
runner=$!
id=$(window_of kullerfeld.exe)
check "a window captioned \"Kullerfeld\" shows" test -n "$id"
session() {
  local pid
  pid=$(xdotool getwindowpid "$id")
  started+=("$pid")
  check "its process (pid $pid) is kullerfeld.exe" grep -qa 'kullerfeld\.exe' "/proc/$pid/cmdline"
  wait_until 20 "the window's first paint" painted "$id" "$work/start.rgb"
  check "its client area is 554 x 486 pixels at 96 DPI (got $cw x $ch)" test "$cw x $ch" = "554 x 486"
  start_w=$cw
  start_h=$ch
  xdotool windowactivate --sync "$id"
  wait_until 20 "the keyboard focus on the window" focused "$id"

  at() { xdotool mousemove --window "$id" "$1" "$2"; sleep 0.05; }
  press() { at "$1" "$2"; xdotool mousedown "$3"; sent+=("down $(($1 * 15)) $(($2 * 15)) $4 0"); sleep 0.05; }
  release() { at "$1" "$2"; xdotool mouseup "$3"; sent+=("up $(($1 * 15)) $(($2 * 15)) $4 0"); sleep 0.05; }
  so_far() {  # DESCRIPTION JSON: once the recording holds the events sent, it leaves the state JSON
    wait_until 20 "the recording to hold the ${#sent[@]} events sent" recorded_all_sent
    { cat "$file"; echo; echo "expect $2"; } >"$work/so-far.replay"
    "$replay" "$work/so-far.replay" >/dev/null 2>"$work/so-far.err"
    check "$1 $(head -c 300 "$work/so-far.err")" test $? -eq 0
  }
  shows_obstacles() {  # FILE: the screen shows the obstacles where the recording so far has them
    screenshot "$id" "$1" &&
      "$python" "$here/e2e_scene.py" obstacles "$1" "$cw" "$ch" "$work/so-far.replay" "$scene" "$replay"
  }

  # Hind2 dragged with the left button.
  press 270 100 1 1; at 250 115; at 220 135; release 200 150 1 1
  # Hind5 dragged with the right button below the slider, out of the
  # window; the release pulls it back above the slider: its bottom at
  # 7290 - 375.
  press 270 400 3 2; at 270 450; at 270 490; release 270 500 3 2
  so_far "Hind2 moved; the release pulled Hind5 back above the slider" \
    '{"Hind2": [2910, 1830, 255, 2055], "Hind5": [3960, 4860, 255, 2055]}'
  check "the screen shows the obstacles where the recording has them" \
    wait_until 20 "the screen to show them" shows_obstacles "$work/released.rgb"
  # Hind1 resized by its bottom edge, then by its bottom-right corner.
  press 400 257 1 1; at 405 280; release 410 300 1 1
  press 473 300 1 1; at 490 310; release 500 320 1 1
  so_far "Hind1 took the resizes by its edge and its corner" '{"Hind1": [4800, 3600, 2700, 1200]}'
  check "the screen shows Hind1 resized" wait_until 20 "the screen to show it" shows_obstacles "$work/resized.rgb"
  # A double-click puts the ball at the pointer.
  at 100 100
  xdotool click --repeat 2 --delay 60 1
  sent+=("down 1500 1500 1 0" "up 1500 1500 1 0" "dblclick" "up 1500 1500 1 0")
  sleep 0.3
  # The slider by its keys: it has the keyboard focus.
  for key in Right Right Page_Up; do xdotool key "$key"; sleep 0.1; done
  sent+=("slider 11" "slider 12" "slider 17")
  # Taken in before the resize, the minimise and the close (whose messages
  # may overtake input still queued).
  wait_until 20 "the recording to hold the ${#sent[@]} events sent" recorded_all_sent

  # A window resize lays the slider along the new bottom: the trackbar's
  # columns of pixels over the right half of its width (its channel, no
  # thumb), inside its focus rectangle, move from the old bottom rows to
  # the new ones, and the old rows show the playfield.
  slider_at_bottom() {
    screenshot "$id" "$work/grown.rgb" && [[ "$cw x $ch" == "640 x 520" ]] &&
      "$python" - "$work/start.rgb" "$start_w" "$start_h" "$work/grown.rgb" "$cw" "$ch" <<'PY'
import sys
import numpy as np
band = 25
background = (255, 192, 128)
def load(path, w, h):
    return np.fromfile(path, dtype=np.uint8).reshape(int(h), int(w), 3)
def columns(img, top):  # the distinct columns of rows top+2 .. top+band-3, right half
    w = img.shape[1]
    return {tuple(map(tuple, img[top + 2:top + band - 2, x])) for x in range(w // 2, w - 30)}
before = load(*sys.argv[1:4])
after = load(*sys.argv[4:7])
old = columns(before, before.shape[0] - band)
moved = columns(after, after.shape[0] - band)
left = columns(after, before.shape[0] - band)
drawn = any(any(p != background for p in c) for c in old)
ok = drawn and old == moved and not (old & left)
if not ok:
    show = lambda s: [sorted(set(c))[:4] for c in list(s)[:3]]
    print(f"  trackbar columns before (colours): {show(old)}\n  at the new bottom: {show(moved)}\n"
          f"  at the old place: {show(left)}")
sys.exit(0 if ok else 1)
PY
  }
  xdotool windowsize --sync "$id" 640 520
  wait_until 20 "the resized window painted with its slider along the new bottom" slider_at_bottom
  moved=$?
  check "the client area is 640 x 520 after the resize (got $cw x $ch)" test "$cw x $ch" = "640 x 520"
  check "the slider lies along the new bottom" test $moved -eq 0

  # Minimised: the program's own threads wake at most 3 times a second
  # (/proc, outside the wineserver).
  xdotool windowminimize --sync "$id"
  wait_until 20 "its threads to settle after the minimise" minimised_quiet "$pid"
  "$python" "$here/e2e_wakeups.py" "$pid" 3 >"$work/minimised.json"
  check "minimised (WM_STATE $(xprop -id "$id" WM_STATE | awk '/window state/ {print $3}')), its threads wake at most 3 times a second: $(cat "$work/minimised.json")" \
    at_most "$(json "$work/minimised.json" wakeups_per_s)" 3
  xdotool windowactivate --sync "$id" 2>/dev/null  # (it warns while the window is iconic)
  wait_until 20 "the window shown again" shown "$id"

  close_button "$id"
}
sent=()
start_w=0
start_h=0
[[ -n $id ]] && session
ends_within $runner 20
status=$?
check "the close button ends the program with status 0 (got $status)" test $status -eq 0
check "the recording ends with a check of the whole state" \
  bash -c "tail -n 1 '$file' | grep -q '^expect {\"ClientWidth\":'"
"$replay" "$file" >/dev/null 2>"$work/replay.err"
status=$?
check "the recording replays through the Linux replay tool with status 0 $(head -c 300 "$work/replay.err")" test $status -eq 0
mapfile -t recorded < <(grep -E '^(down |up |dblclick$|slider )' "$file" 2>/dev/null)
check "it holds exactly the presses, releases, double-click and slider values sent" \
  test ${#sent[@]} -gt 0 -a "$(printf '%s\n' "${recorded[@]}")" = "$(printf '%s\n' "${sent[@]}")"
check "it holds nothing a recording does not hold" \
  bash -c "test -s '$file' && ! grep -v -E '^(#.*|window( [^ ]+){4}|tick [0-9]+|(down|move|up)( [^ ]+){4}|dblclick|slider [0-9]+|set Window( [^ ]+){4}|expect \{.*\})$' '$file'"
check "its first window line is the client area 8310 x 7290 twips" \
  bash -c "grep -m 1 '^window ' '$file' | grep -q '^window 8310 7290 '"
check "the window resize is a window line of 9600 x 7800 twips" grep -q '^window 9600 7800 ' "$file"
check "minimising and restoring run no resize handler (no window line of an empty client area)" \
  bash -c "test -s '$file' && ! grep -E '^(set Window|window) 0 ' '$file'"
check "the start layout equals the desktop's painting of the same state, pixel for pixel, the ball's edge aside" \
  "$python" "$here/e2e_scene.py" start "$work/start.rgb" $start_w $start_h "$file" "$scene" "$replay"
if [[ $failed -gt 0 ]]; then echo "--- the recording:"; grep -v '^tick' "$file" | head -c 3000; fi

# --- A Linux recording through the Windows replay tool -------------------
QT_QPA_PLATFORM=xcb "$linux_program" --record "$work/linux.replay" &
linux=$!
linux_id=$(timeout 30 xdotool search --sync --onlyvisible --pid $linux --name '^Kullerfeld$' 2>/dev/null | head -n 1)
xdotool windowactivate --sync "$linux_id"
wait_until 20 "the keyboard focus on the Linux window" focused "$linux_id"
xdotool mousemove --window "$linux_id" 240 220 mousedown 1 mousemove --window "$linux_id" 300 260 \
  mousemove --window "$linux_id" 330 250 mouseup 1 key Right Page_Down
# Both keys taken in (after the drag, sent before them) before it ends.
wait_until 20 "the Linux recording to hold both slider keys" \
  bash -c "[[ \$(grep -c '^slider ' '$work/linux.replay') -ge 2 ]]"
kill -TERM $linux
ends_within $linux 20
check "the Linux recording holds the drag and the slider keys" \
  bash -c "grep -q '^down 3600 3300 1 0$' '$work/linux.replay' && grep -q '^slider 11$' '$work/linux.replay'"
echo dump >>"$work/linux.replay"
"$replay" "$work/linux.replay" >"$work/linux.out" 2>&1
run_windows "$windir/kullerfeld-replay.exe" "$(winpath "$work/linux.replay")" >"$work/windows.out" 2>"$work/windows.err"
status=$?
check "a Linux recording replays through kullerfeld-replay.exe with status 0 $(head -c 300 "$work/windows.err")" \
  test $status -eq 0
check "to the same state, dumped byte for byte as by the Linux replay tool" \
  bash -c "grep -q '\"Hind3\"' '$work/linux.out' && cmp -s '$work/linux.out' <(tr -d '\r' <'$work/windows.out')"

# --- Ctrl+S without --record: the session so far, saved ------------------
# Every session is kept in memory; Ctrl+S saves it so far through the save
# dialog, which kullerfeld-answer-dialog.exe answers as a user would.
saved=$work/saved.replay
run_windows "$exe" >"$work/unrecorded.out" 2>&1 &
runner=$!
id=$(window_of kullerfeld.exe)
if [[ -n $id ]]; then
  started+=("$(xdotool getwindowpid "$id")")
  wait_until 20 "the window's first paint" painted "$id" "$work/unrecorded.rgb"
  xdotool windowactivate --sync "$id"
  wait_until 20 "the keyboard focus on the window" focused "$id"
  xdotool key Page_Up key ctrl+s
  run_windows "$windir/kullerfeld-answer-dialog.exe" "Save the session" "$(winpath "$saved")" 30 \
    >/dev/null 2>"$work/answer.err"
  status=$?
  check "Ctrl+S shows the save dialog $(head -c 200 "$work/answer.err")" test $status -eq 0
  wait_until 20 "the saved session" test -s "$saved"
  check "the saved session holds the slider's key and ends with a check of the whole state" \
    bash -c "grep -q '^slider ' '$saved' && tail -n 1 '$saved' | grep -q '^expect {\"ClientWidth\":'"
  "$replay" "$saved" >/dev/null 2>"$work/saved.err"
  status=$?
  check "it replays through the Linux replay tool with status 0 $(head -c 300 "$work/saved.err")" test $status -eq 0
  close_button "$id"
  ends_within $runner 20
  status=$?
  check "the close button ends it with status 0 (got $status)" test $status -eq 0
else
  check "a window shows without --record" false
fi

# --- --take-over FILE --at SECONDS --record OUT ---------------------------
# A Linux recording with a button held at the point taken over (1.1 s).
good=$work/good.replay
printf '%s\n' 'window 8310 7290 8430 7800' 'tick 800' 'move 3600 3300 0 0' 'tick 200' 'down 3600 3300 1 0' \
  'tick 500' 'up 3600 3300 1 0' 'tick 500' >"$good"
prefix=$(printf '%s\n' 'window 8310 7290 8430 7800' 'tick 800' 'move 3600 3300 0 0' 'tick 200' \
  'down 3600 3300 1 0' 'tick 100')
live=$work/live.replay
run_windows "$exe" --take-over "$(winpath "$good")" --at 1.1 --record "$(winpath "$live")" >"$work/live.out" 2>&1 &
runner=$!
id=$(window_of kullerfeld.exe)
check "--take-over shows a game window" test -n "$id"
if [[ -n $id ]]; then
  started+=("$(xdotool getwindowpid "$id")")
  wait_until 20 "the window's first paint" painted "$id" "$work/live.rgb"
  check "its client area is the recorded 554 x 486 pixels (got $cw x $ch)" test "$cw x $ch" = "554 x 486"
  # Past the recording's lines (6 up to the point), the live game's ticks.
  wait_until 20 "the live game's ticks in its recording" bash -c "tail -n +7 '$live' | grep -q '^tick '"
  close_button "$id"
fi
ends_within $runner 20
status=$?
check "the close button ends it with status 0 (got $status)" test $status -eq 0
check "its recording starts with the recording's lines up to 1.1 s" \
  bash -c "head -n 6 '$live' | cmp -s - <(printf '%s\n' \"\$1\")" _ "$prefix"
check "and lets the held button go there, before anything else" \
  bash -c "tail -n +7 '$live' | grep -v '^set Window ' | head -n 1 | grep -qx 'up 3600 3300 1 0'"
check "and ends with a check of the whole state" bash -c "tail -n 1 '$live' | grep -q '^expect {\"ClientWidth\":'"
"$replay" "$live" >/dev/null 2>"$work/live.err"
status=$?
check "it replays through the Linux replay tool with status 0 $(head -c 300 "$work/live.err")" test $status -eq 0

# --- The window probe, minimised ----------------------------------------
run_windows "$windir/kullerfeld-window-probe.exe" --mode minimised --seconds 3 >"$work/probe.json" 2>"$work/probe.err"
probe=$(tail -n 1 "$work/probe.json" | tr -d '\r')
echo "$probe" >"$work/probe.json"
check "the minimised probe paints nothing: $probe" test "$(json "$work/probe.json" paints)" = 0
check "and wakes at most 3 times a second" \
  at_most "$(json "$work/probe.json" wakeups)" "$(awk -v s="$(json "$work/probe.json" seconds)" 'BEGIN {print 3 * s}')"
check "and keeps running the ticks due (1000 a second, caught up at each wake-up)" \
  awk -v t="$(json "$work/probe.json" ticks)" -v s="$(json "$work/probe.json" seconds)" \
  'BEGIN {exit !(t >= 1000 * (s - 1) - 10 && t <= 1000 * (s + 1))}'

# --- 144 DPI, in a Wine prefix of its own --------------------------------
"$here/wine-prefix.sh" "$dpi_prefix" >/dev/null
WINEPREFIX=$dpi_prefix run_windows reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
WINEPREFIX=$dpi_prefix run_windows "$exe" --record "$(winpath "$work/dpi.replay")" >/dev/null 2>&1 &
runner=$!
id=$(window_of kullerfeld.exe)
cw=0
ch=0
check "at 144 DPI a window shows" test -n "$id"
if [[ -n $id ]]; then
  started+=("$(xdotool getwindowpid "$id")")
  wait_until 20 "the window's first paint" painted "$id" "$work/dpi.rgb" 1.5
  xdotool windowactivate --sync "$id"
  wait_until 20 "the keyboard focus on the window, for alt+F4" focused "$id"
  xdotool mousemove --window "$id" 60 60 click 1
  # The click taken in before alt+F4, whose close may overtake it.
  wait_until 20 "the recording to hold the click" grep -q '^down 600 600 1 0$' "$work/dpi.replay"
  xdotool key alt+F4
fi
ends_within $runner 20
check "alt+F4 ends it with status 0" test $? -eq 0
read -r _ w h _ < <(grep -m 1 '^window ' "$work/dpi.replay")
echo "   144 DPI: client area $cw x $ch pixels, first window line $w x $h twips"
check "its recorded client size is its pixels at 10 twips a pixel ($w x $h twips, $cw x $ch pixels)" \
  test "${w:-0} ${h:-0}" = "$((cw * 10)) $((ch * 10))"
check "which is the design size 8310 x 7290 twips" test "${w:-0} ${h:-0}" = "8310 7290"
check "and a click at pixel (60, 60) is recorded at (600, 600) twips" grep -q '^down 600 600 1 0$' "$work/dpi.replay"
check "its start layout equals the desktop's painting at 1.5 device pixels a pixel, the ball's edge aside" \
  "$python" "$here/e2e_scene.py" start "$work/dpi.rgb" "$cw" "$ch" "$work/dpi.replay" "$scene" "$replay" 1.5

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
