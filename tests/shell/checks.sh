# Sourced by the shell scripts that test the real program: `check`, which
# runs a command and counts it as passed or failed, and `summary`, the
# closing line ("N passed, N failed") and the script's status.
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
summary() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
}
# A window manager on the display, so that windows are activated,
# minimised and restored as on a desktop; its process in $wm.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
}
