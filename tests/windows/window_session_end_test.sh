#!/usr/bin/env bash
# The ways a Windows session ends besides the close button, each of which
# must end a recording with its check of the whole state: Ctrl+C in the
# console that started the program (typed into a real terminal, which
# Wine's console turns into Ctrl+C for every program attached to it), and
# the end of the Windows session (wineboot --end-session sends
# WM_QUERYENDSESSION and WM_ENDSESSION to every window). Run under
# own-display.sh.
#
#   window_session_end_test.sh KULLERFELD.EXE KULLERFELD-REPLAY
#
# WINEPREFIX names the prefix the Wine tests share.
set -u
exe=$1
replay=$2
source "$(dirname "$0")/waits.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
work=$(mktemp -d)
session="kullerfeld-end-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

# cmd.exe has ended, and with it the program (named by its recording's
# file, so that no other test's program counts).
cmd_ended() { tmux capture-pane -p -t "$session" | grep -q 'cmd-ended$'; }
program_ended() { cmd_ended && ! pgrep -f "kullerfeld.exe --record .*$(basename "$file")" >/dev/null; }
# The recording has begun: the first resize handler's line is in the file.
recording() { grep -q '^window ' "$1" 2>/dev/null; }
# The program runs its frames: the recording holds ticks, handed over a
# second after its first lines. A session that ends now ends a running game.
ticking() { grep -q '^tick ' "$1" 2>/dev/null; }

ends_with_check() {  # FILE: the last line checks the whole state, and it replays
  check "$2: the recording ends with a check of the whole state" \
    bash -c "tail -n 1 '$1' | grep -q '^expect {\"ClientWidth\":'"
  "$replay" "$1" >/dev/null 2>"$work/replay.err"
  check "$2: it replays with status 0 $(head -c 300 "$work/replay.err")" test $? -eq 0
}

# --- Ctrl+C in the console that started it --------------------------------
# cmd.exe gives the program a console to join; tmux gives that console a
# terminal to type into.
file=$work/ctrl-c.replay
# A second start only if Wine failed to start the first: cmd.exe ended
# without a recording. (A first Wine start in this prefix starts its server.)
for try in 1 2; do
  tmux new-session -d -s "$session" -x 120 -y 20 \
    "wine cmd /c '$(winepath -w "$exe")' --record '$(winepath -w "$file")'; echo cmd-ended; sleep 60"
  wait_until 60 "the program started from the console to record, or cmd.exe to end" \
    eval 'recording "$file" || cmd_ended'
  recording "$file" && break
  tmux kill-session -t "$session"
done
check "started from a console, it records" recording "$file"
wait_until 20 "the program's first ticks" ticking "$file"
tmux send-keys -t "$session" C-c
check "Ctrl+C in that console ends the program" wait_until 20 "the program to end" program_ended
ends_with_check "$file" "Ctrl+C"
tmux kill-session -t "$session" 2>/dev/null

# --- The end of the Windows session ---------------------------------------
file=$work/session-end.replay
for try in 1 2; do  # again only if Wine failed to start it: it ended without a recording
  wine "$exe" --record "$file" &
  pid=$!
  wait_until 60 "the program to record, or to end" eval 'recording "$file" || ended "$pid"'
  recording "$file" && break
done
check "it records" recording "$file"
wait_until 20 "the program's first ticks" ticking "$file"
wineboot --end-session
check "the end of the session ends the program" wait_until 20 "the program to end" ended "$pid"
ends_with_check "$file" "end of session"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
