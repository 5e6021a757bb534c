#!/usr/bin/env bash
# The player on a real X server (on an X server of its own): a session recorded by
# the real program (drags, a resize of Hind1, a double-click, slider keys, a
# window resize) plays with --play, and at its end the transport bar says
# the closing state matches; with the recording's check edited it says
# which field differs. Files it cannot play are refused (status 2) with no
# window. The bar is read as a screen reader reads it, over AT-SPI.
#
#   play_x11_test.sh PATH-TO-KULLERFELD
set -u
program=$1
bar=$(dirname "$0")/player_bar.py
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
checks=$(dirname "$0")/checks.sh
source "$checks"

start_window_manager

# --- A session recorded by the real program --------------------------------
"$program" --record "$work/session.replay" &
pid=$!
id=$(window_of $pid)
check "the game shows" test -n "$id"
xdotool windowactivate --sync "$id"
sleep 0.5
at() { xdotool mousemove --window "$id" "$1" "$2"; sleep 0.05; }
at 240 220; xdotool mousedown 1; at 280 240; at 330 260; xdotool mouseup 1; sleep 0.05   # drag Hind3
at 400 257; xdotool mousedown 1; at 405 280; xdotool mouseup 1; sleep 0.05             # Hind1 by its bottom edge
at 100 100; xdotool click --repeat 2 --delay 60 1; sleep 0.3                          # the double-click
for key in Right Page_Up; do xdotool key "$key"; sleep 0.1; done                       # the slider's keys
xdotool windowsize --sync "$id" 500 400                                                # a window resize
# The recording is written as the program runs, at least once a second:
# SIGTERM once it holds the resize, the last of the session.
wait_for "the live recording to hold the resize to 500 x 400" grep -q '^window 7500 6000 ' "$work/session.replay"
kill -TERM $pid
wait $pid
check "the recording was written" grep -q '^expect ' "$work/session.replay"

# What the bar says with the player at the recording's end (--at beyond it).
# What the session bus says goes nowhere; what was waited for in vain, to
# standard error.
bar_at_end() {  # FILE
  dbus-run-session -- bash -c '
    exec 2>&3 3>&-
    source "$4"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    # The player finds the accessibility bus when it starts.
    a11y_bus_runs() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
    }
    wait_for "the accessibility bus" a11y_bus_runs
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" --play "$2" --at 100000 --paused 2>/dev/null &
    player=$!
    "$3"
    status=$?
    kill $player
    # The launcher'"'"'s bus outlives the launcher: it goes first.
    pkill -P $launcher
    kill $launcher
    exit $status' bar "$program" "$1" "$bar" "$checks" 3>&2 2>/dev/null
}

said=$(bar_at_end "$work/session.replay")
echo "$said" | sed 's/^/  bar: /'
check "at the end the bar says the closing state matches" grep -qx 'Closing check: matches the recorded end' <<<"$said"
check "and shows the end of the recording, its time described with its keys" \
  bash -c '[[ $1 =~ Time\ \(Comma,\ Full\ stop\):\ ([0-9:.]+)\ /\ ([0-9:.]+) ]] && [[ ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" ]]' _ "$said"
check "the speed is described with its keys" grep -qx 'Speed (\[, \]): 1×' <<<"$said"

# The same recording with its check of SpeedX edited.
sed -E 's/^(expect .*"SpeedX":)(-?[0-9]+)/\1999/' "$work/session.replay" >"$work/edited.replay"
said=$(bar_at_end "$work/edited.replay")
check "with SpeedX edited the bar says it differs there ($(grep Closing <<<"$said"))" \
  grep -qx 'Closing check: differs from the recorded end in the speed' <<<"$said"

# --- Files it cannot play: refused before any window -----------------------
mkdir "$work/folder"
printf 'tick 10\nmove 1 2 3\n' >"$work/malformed.replay"
for file in "$work/missing.replay" "$work/folder" "$work/malformed.replay"; do
  timeout 20 "$program" --play "$file" 2>"$work/err"
  status=$?
  check "--play $(basename "$file"): status 2 ($status), a message naming it ($(head -c 120 "$work/err"))" \
    bash -c "[[ $status -eq 2 ]] && grep -qF 'kullerfeld: cannot ' '$work/err' && grep -qF '\"$file\"' '$work/err'"
done
check "no player window showed for them" bash -c "! xdotool search --name '^Kullerfeld – ' >/dev/null 2>&1"

summary
