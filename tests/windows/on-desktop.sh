#!/usr/bin/env bash
# on-desktop.sh COMMAND [ARG...]: runs COMMAND on the X display there is
# (own-display.sh's) with a window manager, openbox, as a desktop has one.
# Without one Wine waits about two seconds for every window to be made
# active.
set -uo pipefail
source "$(dirname "$0")/waits.sh"
start_openbox || { kill "$wm" 2>/dev/null; exit 1; }
"$@"
status=$?
kill "$wm" 2>/dev/null
exit $status
