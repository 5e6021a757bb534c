#!/usr/bin/env bash
# wine-prefix.sh DIR: makes a fresh Wine prefix in DIR for the Windows
# tests, replacing whatever an earlier run left there (an installed .msi
# included), and starts its Wine server for the run. Wine's own messages go
# to DIR.log, shown when it fails.
# wine-prefix.sh --end DIR: ends that server once the run is over.
set -euo pipefail

end=false
if [[ $# -eq 2 && $1 == --end ]]; then
  end=true
  shift
fi
if [[ $# -ne 1 ]]; then
  echo "usage: wine-prefix.sh DIR | wine-prefix.sh --end DIR" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
log=$prefix.log

# A Wine server left from an earlier run (one cut short leaves its server
# up) would go on serving the old prefix: end it first. Ending it is also
# all that --end does.
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
$end && exit 0
rm -rf "$prefix"

if ! WINEPREFIX=$prefix "$(dirname "$0")/wine-run.sh" wineboot -i >"$log" 2>&1; then
  cat "$log" >&2
  echo "wine-prefix.sh: wineboot could not make the prefix $prefix" >&2
  exit 1
fi
if [[ ! -d $prefix/drive_c/windows/system32 ]]; then
  cat "$log" >&2
  echo "wine-prefix.sh: $prefix has no drive_c/windows/system32" >&2
  exit 1
fi
# An untouched copy for the tests that open windows: each runs in a copy
# of its own, so that its Wine server (and the desktop that server shows
# windows on) belongs to its own X display. Copied once Wine has written
# the prefix's registry out and ended.
WINEPREFIX=$prefix wineserver -w
rm -rf "$prefix.pristine"
cp -a "$prefix" "$prefix.pristine"
# The tests in this prefix start one program after another, often several
# at once. A server that ends a few seconds after its last program can be
# shutting down just as the next one connects, and Wine then ends that
# start with "recvmsg: Connection reset by peer". So the prefix's server is
# started here to stay until the run's last test ends it (wine-prefix.sh
# --end), and a run cut short leaves at most this one server, which the
# next run's first step above ends.
WINEPREFIX=$prefix wineserver -p </dev/null >/dev/null 2>&1
echo "wine-prefix.sh: made $prefix"
