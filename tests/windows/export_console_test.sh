#!/usr/bin/env bash
# kullerfeld.exe --export started from a console (cmd.exe in a terminal
# that tmux gives it): the progress line shows there while it works and is
# wiped at the end, the file whole; Ctrl+C typed into that console stops
# it and leaves no file, and no temporary one. Run under own-display.sh and
# own-prefix.sh.
#
#   export_console_test.sh KULLERFELD.EXE
set -u
exe=$1
source "$(dirname "$0")/waits.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
work=$(mktemp -d)
session="kullerfeld-export-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

# A recording of SECONDS of the pointer moving: a frame each 20 ms differs.
moving() {
  echo "window 8310 7290 8430 7800"
  for ((i = 0; i < $1 * 10; i++)); do
    echo "tick 100"
    echo "move $((600 + (i * 97) % 7000)) $((900 + (i * 61) % 5000)) 0 0"
  done
}
moving 1 >"$work/short.replay"
moving 120 >"$work/long.replay"

pane() { tmux capture-pane -p -t "$session"; }
cmd_ended() { pane | grep -q 'cmd-ended$'; }
# cmd.exe has ended, and the program too (cmd.exe may end first on Ctrl+C).
program_ended() { cmd_ended && ! pgrep -f "kullerfeld.exe --export .*$1" >/dev/null; }
progress_shown() { pane | grep -Eq '[0-9]+ %  [0-9]+ of [0-9]+ frames'; }
# The program's export runs in the console: cmd.exe waits for it.
start() {  # start RECORDING OUT
  tmux kill-session -t "$session" 2>/dev/null
  tmux new-session -d -s "$session" -x 120 -y 20 \
    "wine cmd /c '$(winepath -w "$exe")' --export '$(winepath -w "$2")' '$(winepath -w "$1")'; echo cmd-ended; sleep 60"
}

# --- To the end: the progress line wiped, the file in place -----------------
start "$work/short.replay" "$work/short.gif"
check "the export ends" wait_until 120 "the program to end" program_ended short.gif
check "the GIF is in place" test -s "$work/short.gif"
check "no temporary file is left" test ! -e "$work/short.gif.exporting"
check "the progress line is wiped at the end" bash -c "! tmux capture-pane -p -t '$session' | grep -q ' frames'"

# --- Ctrl+C mid-way: no file ------------------------------------------------
start "$work/long.replay" "$work/long.gif"
check "the progress shows on the console" wait_until 120 "the progress line" progress_shown
check "the temporary file is being written" test -e "$work/long.gif.exporting"
tmux send-keys -t "$session" C-c
check "Ctrl+C in that console ends the export" wait_until 30 "the program to end" program_ended long.gif
check "Ctrl+C leaves no file" test ! -e "$work/long.gif"
check "Ctrl+C leaves no temporary file" test ! -e "$work/long.gif.exporting"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
