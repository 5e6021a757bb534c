#!/usr/bin/env bash
# wine-prefix.sh DIR: makes a fresh Wine prefix in DIR for the Windows
# tests, replacing whatever an earlier run left there (an installed .msi
# included). Wine's own messages go to DIR.log, shown when it fails.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: wine-prefix.sh DIR" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
log=$prefix.log

# A Wine server left from an earlier run would go on serving the old
# prefix: end it first (it exits by itself a few seconds after its last
# program, so there may be none).
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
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
echo "wine-prefix.sh: made $prefix"
