# Sourced by the shell scripts that test the real program: `check`, which
# runs a command and counts it as passed or failed, `summary`, the closing
# line ("N passed, N failed") and the script's status, and `wait_for`, which
# waits for what a check is about to look at, as `window_of` waits for a
# window.
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
summary() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
}
# Runs COMMAND every tenth of a second until it succeeds, for up to 20 s: a
# first run (cold caches) or a loaded machine is slow, and a fixed wait long
# enough for it would slow every run. When it gives up it says on stderr
# what it waited for, and fails.
wait_for() {  # wait_for WHAT COMMAND...
  local deadline=$((SECONDS + 20))
  until "${@:2}"; do
    if ((SECONDS >= deadline)); then
      echo "gave up after 20 s waiting for $1" >&2
      return 1
    fi
    sleep 0.1
  done
}
window_of() {  # window_of PID [NAME]: its visible window named NAME (the game's), waited for
  local name=${2:-'^Kullerfeld$'}
  wait_for "a window of process $1 named $name to show" visible_window_of "$1" "$name"
}
visible_window_of() {
  xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 | grep .
}
# A window manager on the display, so that windows are activated,
# minimised and restored as on a desktop; its process in $wm.
start_window_manager() {
  local log
  log=$(mktemp)
  openbox >"$log" 2>&1 &
  wm=$!
  wait_for "openbox to take over the screen" window_manager_runs ||
    echo "openbox $(kill -0 $wm 2>/dev/null && echo runs || echo has ended); it said: $(head -c 600 "$log")" >&2
  rm -f "$log"
}
# The last step of openbox's start, once it manages the windows there are:
# the keyboard focus on its own window, the one it names on the root
# window. A window shown before then may never be mapped.
window_manager_runs() {
  local own focus
  own=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  focus=$(xdotool getwindowfocus 2>/dev/null)
  [[ -n $own && -n $focus ]] && ((focus == own))
}
