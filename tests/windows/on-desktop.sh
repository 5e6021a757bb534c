#!/usr/bin/env bash
# on-desktop.sh COMMAND [ARG...]: runs COMMAND on the X display there is
# (xvfb-run's) with a window manager, openbox, as a desktop has one. Without
# one Wine waits about two seconds for every window to be made active.
set -uo pipefail
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
"$@"
status=$?
kill "$wm" 2>/dev/null
exit $status
