#!/usr/bin/env bash
# The program on a real Wayland compositor (Weston's headless backend): it
# maps its window, keeps painting for more than a second as its timer runs,
# and SIGTERM ends it with status 0.
#
#   wayland_test.sh PATH-TO-KULLERFELD
set -u
program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=kullerfeld-test
source "$(dirname "$0")/checks.sh"

weston --backend=headless-backend.so --socket=$socket --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
check "Weston's headless compositor starts" wait_for "Weston's socket" test -S "$runtime/$socket"

log=$runtime/client.log
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" 2>"$log" &
pid=$!
frames() { grep -c 'wl_surface@[0-9]*\.commit' "$log"; }
mapped() { grep -q 'get_toplevel' "$log" && grep -q 'ack_configure' "$log" && grep -q 'wl_surface@[0-9]*\.attach' "$log"; }
check "the program maps its window (an xdg toplevel, configured, with a buffer)" \
  wait_for "the program's window to map" mapped
# Still painting a second after it mapped, as the timer runs: 20 frames
# more, where a window painted once makes none.
sleep 1
first=$(frames)
start=$(date +%s%N)
painted_on() { (($(frames) >= first + 20)); }
wait_for "20 frames more" painted_on
check "it keeps painting as its timer runs: $(($(frames) - first)) frames in $((($(date +%s%N) - start) / 1000000)) ms, a second after it mapped" \
  painted_on
check "the window is titled Kullerfeld" grep -q 'set_title("Kullerfeld")' "$log"
check "it names its desktop entry" grep -q 'set_app_id("io.github.kullerfeld.Kullerfeld")' "$log"
kill -TERM "$pid"
wait "$pid"
status=$?
check "SIGTERM ends it with status 0" test $status -eq 0

kill "$weston_pid" 2>/dev/null
wait "$weston_pid" 2>/dev/null
rm -rf "$runtime"
summary
