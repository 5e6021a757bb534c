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
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

weston --backend=headless-backend.so --socket=$socket --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
check "Weston's headless compositor starts" "[ -S '$runtime/$socket' ]"

log=$runtime/client.log
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" 2>"$log" &
pid=$!
sleep 1
first=$(grep -c 'wl_surface@[0-9]*\.commit' "$log")
sleep 1.2
second=$(grep -c 'wl_surface@[0-9]*\.commit' "$log")
check "the program maps its window (an xdg toplevel, configured, with a buffer)" \
  "grep -q 'get_toplevel' '$log' && grep -q 'ack_configure' '$log' && grep -q 'wl_surface@[0-9]*\.attach' '$log'"
check "it keeps painting as its timer runs: $((second - first)) frames in 1.2 s" "[ $((second - first)) -ge 20 ]"
check "the window is titled Kullerfeld" "grep -q 'set_title(\"Kullerfeld\")' '$log'"
check "it names its desktop entry" "grep -q 'set_app_id(\"io.github.kullerfeld.Kullerfeld\")' '$log'"
kill -TERM "$pid"
wait "$pid"
status=$?
check "SIGTERM ends it with status 0" "[ $status -eq 0 ]"

kill "$weston_pid" 2>/dev/null
wait "$weston_pid" 2>/dev/null
rm -rf "$runtime"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
