# Sourced by the Windows tests and the install's: waiting for what a test
# asserts rather than sleeping a fixed time first. A cold Wine prefix, cold
# font caches or a machine busy with other tests make a start, a paint or a
# line of a recording come seconds later than on an idle machine, so each
# wait has a deadline far beyond the usual time, and says what it gave up
# waiting for.
waits_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it
# succeeds or SECONDS have gone by, in this shell (what it sets stays set).
# Then passes on the last run's output and status; on a timeout it also
# says on standard error that it gave up waiting for WHAT.
wait_until() {
  local seconds=$1 what=$2 out err status
  shift 2
  out=$(mktemp) err=$(mktemp)
  local end=$((SECONDS + seconds))
  while :; do
    # In a condition, so that a try that fails does not end a script that
    # runs with set -e.
    if "$@" >"$out" 2>"$err"; then status=0; else status=$?; fi
    ((status == 0 || SECONDS >= end)) && break
    sleep 0.1
  done
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  ((status == 0)) || echo "gave up after $seconds s waiting for $what" >&2
  return $status
}

# --- Processes -------------------------------------------------------------
ended() { ! kill -0 "$1" 2>/dev/null; }  # PID
# ends_within PID SECONDS: waits for a child of this shell to end; its
# status, or 124 when it is still running.
ends_within() {
  wait_until "$2" "process $1 to end" ended "$1" || return 124
  wait "$1"
}
# minimised_quiet PID: over one second the process's threads woke at most
# 3 times, as a minimised window's do once its program has taken the
# minimise in (the figure a test asserts is measured after that).
minimised_quiet() {
  /usr/bin/python3 "$waits_dir/e2e_wakeups.py" "$1" 1 |
    /usr/bin/python3 -c 'import json, sys; sys.exit(not json.load(sys.stdin)["wakeups_per_s"] <= 3)'
}

# --- The X display ---------------------------------------------------------
# start_openbox: a window manager on the display, as a desktop has one
# (without one Wine waits about two seconds for every window to be made
# active, and no window has a frame with a close button), its process in
# $wm; returns once it manages the display.
# (Openbox names its own window on the root window first, and gives that
# window the keyboard focus last, once it manages the windows there are.)
managing() {
  local own focus
  own=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  focus=$(xdotool getwindowfocus 2>/dev/null)
  [[ -n $own && -n $focus ]] && ((focus == own))
}
start_openbox() {
  local log status=0
  log=$(mktemp)
  openbox >"$log" 2>&1 &
  wm=$!
  wait_until 20 "openbox to manage the display" eval 'managing || ended "$wm"'
  managing || { echo "openbox does not manage the display ${DISPLAY:-}: $(cat "$log")" >&2; status=1; }
  rm -f "$log"
  return $status
}
# The X window ID has the keyboard focus: keys typed now reach it.
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
# The X window ID is shown: mapped, its frame too, in the window manager's
# normal state (not iconic), and its frame whole around it (openbox shows a
# restore by growing the frame from the bottom of the screen, and a click
# meant for the title bar would miss it meanwhile).
shown() {
  local frame size
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' &&
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
    frame=$(frame_of "$1") && size=$(size_of "$1") &&
    awk -v client="$size" -v frame="$(size_of "$frame")" \
      'BEGIN { split(client, c); split(frame, f); exit !(f[1] >= c[1] && f[2] > c[2]) }'
}
size_of() { xwininfo -id "$1" 2>/dev/null | awk '/^  Width:/ {w = $NF} /^  Height:/ {h = $NF} END {print w, h}'; }
# The window manager's frame of the X window ID: its ancestor that is a
# child of the root window.
frame_of() {
  local window=$1 parent root depth
  root=$(xwininfo -root | awk '/Window id/ {print $4}')
  for ((depth = 0; depth < 8; depth++)); do
    parent=$(xwininfo -children -id "$window" 2>/dev/null | awk '/Parent window id/ {print $4}')
    [[ -n $parent ]] || return 1
    [[ $parent == "$root" ]] && { echo "$window"; return 0; }
    window=$parent
  done
  return 1
}

# watch_maps LOG: xev logs into LOG the events of the root window's
# children (a MapNotify line for every top-level window mapped), its
# process in $xev; returns once it listens. maps_so_far LOG then returns
# once LOG holds every event the server sent before it was called.
#
# Both set a property of the root window, a new one each time, and wait
# for xev to log its change, which reaches xev after every event before it.
watch_maps() {
  xev -root -event substructure -event property >"$1" 2>&1 &
  xev=$!
  root_marks=0
  maps_so_far "$1"
}
maps_so_far() {
  root_marks=$((root_marks + 1))
  wait_until 20 "xev to log the root window's events" root_mark_logged "$1" "KULLERFELD_TEST_MARK_$root_marks"
}
root_mark_logged() {  # LOG NAME: whether xev logged NAME's change; if not, NAME is set (again)
  grep -qF "($2)" "$1" && return 0
  xprop -root -f "$2" 8s -set "$2" mark
  return 1
}
